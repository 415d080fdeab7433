/* Value arithmetic: the built-in binary and unary operators on values,
   which take vectors element by element and numbers through the
   arithmetic of scalars (scalar-arith.cc), pointer arithmetic,
   subscripts, string repetition and concatenation, set membership, and
   the user-defined operators of class objects.  */

#include "defs.h"
#include "init.h"
#include "value.h"

#include "cleanups.h"
#include "exceptions.h"
#include "expression.h"
#include "findvar.h"
#include "inferior-list.h"
#include "kezarch.h"
#include "keztypes.h"
#include "language.h"
#include "utils.h"
#include "byte-order.h"
#include "frame-id.h"

#include <climits>
#include <cstring>
#include <string>
#include <vector>

static int
is_vector_type (struct type *type)
{
  return TYPE_CODE (type) == TYPE_CODE_ARRAY && TYPE_VECTOR (type);
}

/* ------------------------------------------------------------------ */
/* Pointer arithmetic.  */

/* The size in bytes of what the pointer type PTR_TYPE points to, the step
   of its arithmetic: 1 for void, an error for any other incomplete
   type.  */
LONGEST
find_size_for_pointer_math (struct type *ptr_type)
{
  struct type *ptr_target = check_typedef (TYPE_TARGET_TYPE (ptr_type));
  LONGEST sz = ptr_target->length;
  if (sz == 0)
    {
      if (TYPE_CODE (ptr_target) == TYPE_CODE_VOID)
	sz = 1;
      else
	{
	  const char *name = TYPE_NAME (ptr_target);
	  if (name == nullptr)
	    name = TYPE_TAG_NAME (ptr_target);
	  if (name == nullptr)
	    raise_error ("Cannot perform pointer math on incomplete types, "
			 "try casting to a known type, or void *.");
	  raise_error (
	    "Cannot perform pointer math on incomplete type \"%s\", "
	    "try casting to a known type, or void *.",
	    name);
	}
    }
  return sz;
}

struct value *
value_pointer_add (struct value *arg1, LONGEST arg2)
{
  arg1 = value_coerce_array_or_function (arg1);
  struct type *valptrtype = value_type (arg1);
  if (TYPE_CODE (check_typedef (valptrtype)) != TYPE_CODE_PTR)
    raise_internal_error (__FILE__, __LINE__,
			  "value_pointer_add: operand is not a pointer");
  LONGEST sz = find_size_for_pointer_math (check_typedef (valptrtype));
  struct value *result = value_from_pointer (
    valptrtype, value_to_address (arg1) + (CORE_ADDR) sz * (CORE_ADDR) arg2);
  if (value_lval_const (result) != lval_internalvar)
    set_value_component_location (result, arg1);
  return result;
}

/* The difference ARG1 - ARG2 of two pointers (arrays and functions
   coerced to pointers), in elements of ARG1's target type: an error when
   the targets differ in size, a warning and a step of 1 when the size is
   unknown, an internal error when an operand is no pointer.  */
LONGEST
value_ptrdiff (struct value *arg1, struct value *arg2)
{
  arg1 = value_coerce_array_or_function (arg1);
  arg2 = value_coerce_array_or_function (arg2);
  struct type *type1 = check_typedef (value_type (arg1));
  struct type *type2 = check_typedef (value_type (arg2));
  if (TYPE_CODE (type1) != TYPE_CODE_PTR)
    raise_internal_error (__FILE__, __LINE__,
			  "value_ptrdiff: first operand is not a pointer");
  if (TYPE_CODE (type2) != TYPE_CODE_PTR)
    raise_internal_error (__FILE__, __LINE__,
			  "value_ptrdiff: second operand is not a pointer");

  if (check_typedef (TYPE_TARGET_TYPE (type1))->length
      != check_typedef (TYPE_TARGET_TYPE (type2))->length)
    raise_error ("First argument of `-' is a pointer and second argument "
		 "is neither\nan integer nor a pointer of the same type.");

  LONGEST sz = check_typedef (TYPE_TARGET_TYPE (type1))->length;
  if (sz == 0)
    {
      emit_warning ("Type size unknown, assuming 1. Try casting to a known "
		    "type, or void *.");
      sz = 1;
    }
  LONGEST diff = (LONGEST) ((ULONGEST) value_to_long (arg1)
			    - (ULONGEST) value_to_long (arg2));
  return diff / sz;
}

/* ------------------------------------------------------------------ */
/* Subscripts.  */

/* Element INDEX of ARRAY, whose first element has the index LOWERBOUND,
   as a component of ARRAY: lazy when ARRAY is lazy in memory, else copied
   from ARRAY's contents.  An error when INDEX is below LOWERBOUND or past
   a known upper bound or the contents held.  */
struct value *
value_element_of_rvalue (struct value *array, LONGEST index,
			 LONGEST lowerbound)
{
  struct type *array_type = check_typedef (value_type (array));
  struct type *elt_type = check_typedef (TYPE_TARGET_TYPE (array_type));
  unsigned int elt_size = elt_type->length;
  /* The offset is taken in 64 bits so that a large index cannot wrap
     around onto the first elements.  */
  LONGEST elt_offs = (LONGEST) elt_size
		     * long_to_int_checked (
		       (LONGEST) ((ULONGEST) index - (ULONGEST) lowerbound));

  /* An array whose upper bound is unknown has no length to check.  */
  struct type *index_type = TYPE_INDEX_TYPE (array_type);
  int known_high = TYPE_CODE (index_type) != TYPE_CODE_RANGE
		   || TYPE_HIGH_BOUND_KIND (index_type) != BOUND_UNDEFINED;
  if (index < lowerbound
      || (known_high && elt_offs >= (LONGEST) array_type->length))
    raise_error ("no such vector element");
  /* Offsets within a value are ints.  */
  if (elt_offs > INT_MAX - value_offset (array))
    raise_error ("Value out of range.");

  struct value *v;
  if (value_lval_const (array) == lval_memory && value_lazy (array))
    v = value_new_lazy (elt_type);
  else
    {
      /* Contents already held can only be read within their bounds.  */
      if (elt_offs + elt_size
	  > (LONGEST) check_typedef (value_enclosing_type_of (array))->length
	      - value_embedded_offset_of (array))
	raise_error ("no such vector element");
      v = value_new (elt_type);
      value_contents_copy_fetched (
	v, value_embedded_offset_of (v), array,
	value_embedded_offset_of (array) + (int) elt_offs, elt_size);
    }
  set_value_component_location (v, array);
  *value_regnum_ref (v) = *value_regnum_ref (array);
  *value_frame_id_ref (v) = *value_frame_id_ref (array);
  value_set_offset (v, value_offset (array) + (int) elt_offs);
  return v;
}

/* ARRAY[INDEX] (references followed): for an array or string, its
   element by the array's bounds, past which a language with C-style
   arrays (and any other with a warning when the bound is known) reads
   through a pointer to the first element; for a pointer in such a
   language, *(ARRAY + INDEX).  An error for anything else.  */
struct value *
value_subscript_checked (struct value *array, LONGEST index)
{
  int c_style = current_language->c_style_arrays;
  array = value_deref_reference (array);
  struct type *tarray = check_typedef (value_type (array));

  if (TYPE_CODE (tarray) == TYPE_CODE_ARRAY
      || TYPE_CODE (tarray) == TYPE_CODE_STRING)
    {
      struct type *range_type = TYPE_INDEX_TYPE (tarray);
      LONGEST lowerbound = 0, upperbound = -1;
      if (discrete_type_bounds (range_type, &lowerbound, &upperbound) < 0)
	{
	  lowerbound = 0;
	  upperbound = -1;
	}

      if (value_lval_const (array) != lval_memory)
	return value_element_of_rvalue (array, index, lowerbound);

      if (!c_style)
	{
	  if (index >= lowerbound && index <= upperbound)
	    return value_element_of_rvalue (array, index, lowerbound);
	  /* An array of unknown size has an upper bound of -1.  */
	  if (upperbound > -1)
	    emit_warning ("array or string index out of range");
	  c_style = 1;
	}
      index -= lowerbound;
      array = value_array_to_pointer (array);
    }

  if (c_style)
    return value_dereference (value_pointer_add (array, index));
  raise_error ("not an array or string");
}

/* ------------------------------------------------------------------ */
/* Strings and sets.  */

/* ARG1 joined with ARG2: an integer count and a string or character (in
   either order) repeat the string COUNT times; two strings or characters
   join into one string of the first one's character type.  An error for
   a negative count, a result larger than a value can be, booleans and
   any other operands.  */
struct value *
value_concatenate (struct value *arg1, struct value *arg2)
{
  struct value *inval1 = arg1, *inval2 = arg2;
  struct type *type1 = check_typedef (value_type (arg1));
  struct type *type2 = check_typedef (value_type (arg2));
  struct type *char_type;

  /* The repeat count always comes first.  */
  if (TYPE_CODE (type2) == TYPE_CODE_INT)
    {
      std::swap (type1, type2);
      std::swap (inval1, inval2);
    }

  std::vector<char> buffer;
  if (TYPE_CODE (type1) == TYPE_CODE_INT)
    {
      if (TYPE_CODE (type2) == TYPE_CODE_BOOL)
	raise_error ("unimplemented support for boolean repeats");
      if (TYPE_CODE (type2) != TYPE_CODE_STRING
	  && TYPE_CODE (type2) != TYPE_CODE_CHAR)
	raise_error ("can't repeat values of that type");
      int count = long_to_int_checked (value_to_long (inval1));
      if (count < 0)
	raise_error ("Invalid number %d of repetitions.", count);
      /* The repeated string must fit a value.  */
      ULONGEST total
	= (ULONGEST) count
	  * (TYPE_CODE (type2) == TYPE_CODE_CHAR ? 1
						 : (ULONGEST) type2->length);
      if (total > (ULONGEST) INT_MAX)
	raise_error ("Value of %s bytes is too large.", pulongest (total));
      if (TYPE_CODE (type2) == TYPE_CODE_CHAR)
	{
	  char_type = type2;
	  char ch = (char) typed_bytes_to_long (
	    type2, value_contents_available (inval2));
	  buffer.assign (count, ch);
	}
      else
	{
	  char_type = TYPE_TARGET_TYPE (type2);
	  int len = type2->length;
	  const kez_byte *contents = value_contents_available (inval2);
	  buffer.reserve ((size_t) count * len);
	  for (int i = 0; i < count; i++)
	    buffer.insert (buffer.end (), contents, contents + len);
	}
      return value_from_char_string (buffer.data (), (int) buffer.size (),
				     char_type);
    }
  if (TYPE_CODE (type1) == TYPE_CODE_STRING
      || TYPE_CODE (type1) == TYPE_CODE_CHAR)
    {
      if (TYPE_CODE (type2) != TYPE_CODE_STRING
	  && TYPE_CODE (type2) != TYPE_CODE_CHAR)
	raise_error ("Strings can only be concatenated with other strings.");
      /* The joined string must fit a value; checked before either
	 operand's contents are read.  */
      auto length_of = [] (struct type *t) {
	return TYPE_CODE (t) == TYPE_CODE_CHAR ? (ULONGEST) 1
					       : (ULONGEST) t->length;
      };
      ULONGEST total = length_of (type1) + length_of (type2);
      if (total > (ULONGEST) INT_MAX)
	raise_error ("Value of %s bytes is too large.", pulongest (total));
      buffer.reserve (total);
      auto append = [&] (struct value *v, struct type *t) {
	const kez_byte *c = value_contents_available (v);
	if (TYPE_CODE (t) == TYPE_CODE_CHAR)
	  buffer.push_back ((char) typed_bytes_to_long (t, c));
	else
	  buffer.insert (buffer.end (), c, c + t->length);
      };
      append (inval1, type1);
      append (inval2, type2);
      char_type = TYPE_CODE (type1) == TYPE_CODE_CHAR
		    ? type1
		    : TYPE_TARGET_TYPE (type1);
      return value_from_char_string (buffer.data (), (int) buffer.size (),
				     char_type);
    }
  if (TYPE_CODE (type1) == TYPE_CODE_BOOL)
    {
      if (TYPE_CODE (type2) == TYPE_CODE_BOOL)
	raise_error ("unimplemented support for boolean concatenation.");
      raise_error ("Booleans can only be concatenated with other bitstrings "
		   "or booleans.");
    }
  raise_error ("illegal operands for concatenation.");
}

int
set_type_bit_at (struct type *type, const kez_byte *valaddr, LONGEST index)
{
  struct kezarch *arch = type_owner_arch (type);
  LONGEST low_bound, high_bound;
  struct type *range = TYPE_INDEX_TYPE (type);
  if (discrete_type_bounds (range, &low_bound, &high_bound) < 0)
    return -2;
  if (index < low_bound || index > high_bound)
    return -1;
  LONGEST rel_index = index - low_bound;
  int word = (int) (valaddr[rel_index / 8]);
  int bit = (int) (rel_index % 8);
  if (kezarch_bits_big_endian (arch))
    bit = 7 - bit;
  return (word >> bit) & 1;
}

/* 1 when ELEMENT (an integer, character, enumeration or boolean, or a
   range of one) is a member of the set SET, else 0; an error for other
   types or an ELEMENT outside the set's range.  */
int
value_set_contains (struct value *element, struct value *set)
{
  struct type *settype = check_typedef (value_type (set));
  struct type *eltype = check_typedef (value_type (element));
  if (TYPE_CODE (eltype) == TYPE_CODE_RANGE)
    eltype = TYPE_TARGET_TYPE (eltype);
  if (TYPE_CODE (settype) != TYPE_CODE_SET)
    raise_error ("Second argument of 'IN' has wrong type");
  if (TYPE_CODE (eltype) != TYPE_CODE_INT
      && TYPE_CODE (eltype) != TYPE_CODE_CHAR
      && TYPE_CODE (eltype) != TYPE_CODE_ENUM
      && TYPE_CODE (eltype) != TYPE_CODE_BOOL)
    raise_error ("First argument of 'IN' has wrong type");
  int member = set_type_bit_at (settype, value_contents_available (set),
				(int) value_to_long (element));
  if (member < 0)
    raise_error ("First argument of 'IN' not in range");
  return member;
}

/* ------------------------------------------------------------------ */
/* Vectors.  */

/* A vector of type VECTOR_TYPE whose every element is SCALAR_VALUE cast
   to the element type; an error when the cast would truncate it or the
   bounds are unknown.  */
struct value *
value_vector_widen (struct value *scalar_value, struct type *vector_type)
{
  struct type *vector_type_r = check_typedef (vector_type);
  if (!is_vector_type (vector_type_r))
    raise_internal_error (__FILE__, __LINE__,
			  "value_vector_widen: not a vector type");
  LONGEST low_bound, high_bound;
  if (!array_type_bounds (vector_type_r, &low_bound, &high_bound))
    raise_error ("Could not determine the vector bounds");

  struct type *eltype = check_typedef (TYPE_TARGET_TYPE (vector_type_r));
  struct value *elval = value_cast (eltype, scalar_value);
  struct type *scalar_type = check_typedef (value_type (scalar_value));
  if (eltype->length < scalar_type->length
      && !value_equals (elval, scalar_value))
    raise_error ("conversion of scalar to vector involves truncation");

  struct value *val = value_new (vector_type);
  for (LONGEST i = 0; i < high_bound - low_bound + 1; i++)
    memcpy (value_contents_all (val) + i * eltype->length,
	    value_contents_fetched (elval), eltype->length);
  return val;
}

/* The vector of VAL1[i] OP VAL2[i] for each element i of the vectors VAL1
   and VAL2, of VAL1's type; an error when either is no vector or their
   element types or bounds differ.  */
struct value *
value_vector_binop (struct value *val1, struct value *val2, int op)
{
  struct type *type1 = check_typedef (value_type (val1));
  struct type *type2 = check_typedef (value_type (val2));
  if (!is_vector_type (type1) || !is_vector_type (type2))
    raise_error ("Vector operations are only supported among vectors");

  LONGEST low_bound1, high_bound1, low_bound2, high_bound2;
  if (!array_type_bounds (type1, &low_bound1, &high_bound1)
      || !array_type_bounds (type2, &low_bound2, &high_bound2))
    raise_error ("Could not determine the vector bounds");

  struct type *eltype1 = check_typedef (TYPE_TARGET_TYPE (type1));
  struct type *eltype2 = check_typedef (TYPE_TARGET_TYPE (type2));
  int elsize = eltype1->length;
  if (TYPE_CODE (eltype1) != TYPE_CODE (eltype2)
      || elsize != (int) eltype2->length
      || TYPE_UNSIGNED (eltype1) != TYPE_UNSIGNED (eltype2)
      || low_bound1 != low_bound2 || high_bound1 != high_bound2)
    raise_error ("Cannot perform operation on vectors with different types");

  struct value *val = value_new (value_type (val1));
  struct value *mark = value_chain_mark ();
  for (LONGEST i = 0; i < high_bound1 - low_bound1 + 1; i++)
    {
      struct value *tmp
	= value_scalar_binop (value_subscript_checked (val1, i),
			      value_subscript_checked (val2, i), op);
      memcpy (value_contents_all (val) + i * elsize,
	      value_contents_fetched (tmp), elsize);
    }
  value_free_back_to_mark (mark);
  return val;
}

/* ARG1 OP ARG2 for numbers, for vectors element by element, and for a
   vector and a number by widening the number to the vector's type.  */
struct value *
value_scalar_binop (struct value *arg1, struct value *arg2, int op)
{
  struct type *type1 = check_typedef (value_type (arg1));
  struct type *type2 = check_typedef (value_type (arg2));
  int t1_is_vec = is_vector_type (type1);
  int t2_is_vec = is_vector_type (type2);

  if (!t1_is_vec && !t2_is_vec)
    return value_number_binop (arg1, arg2, op);
  if (t1_is_vec && t2_is_vec)
    return value_vector_binop (arg1, arg2, op);

  /* Widen the scalar operand to a vector.  */
  struct value **v = t1_is_vec ? &arg2 : &arg1;
  struct type *t = t1_is_vec ? type2 : type1;
  if (!is_number_type (t))
    raise_error ("Argument to operation not a number or boolean.");
  *v = value_vector_widen (*v, t1_is_vec ? type1 : type2);
  return value_vector_binop (arg1, arg2, op);
}

/* ------------------------------------------------------------------ */
/* Unary operators.  */

/* Apply FN to each element of the vector ARG1 of type TYPE.  */
static struct value *
vector_unop (struct value *arg1, struct type *type,
	     struct value *(*fn) (struct value *) )
{
  LONGEST low_bound, high_bound;
  if (!array_type_bounds (type, &low_bound, &high_bound))
    raise_error ("Could not determine the vector bounds");
  struct type *eltype = check_typedef (TYPE_TARGET_TYPE (type));
  struct value *val = value_new (value_type (arg1));
  for (LONGEST i = 0; i < high_bound - low_bound + 1; i++)
    {
      struct value *tmp = fn (value_subscript_checked (arg1, i));
      memcpy (value_contents_all (val) + i * eltype->length,
	      value_contents_fetched (tmp), eltype->length);
    }
  return val;
}

/* +ARG1 (references followed): a copy of a number or vector in its own
   type; an error for anything else.  */
struct value *
value_unary_plus (struct value *arg1)
{
  arg1 = value_deref_reference (arg1);
  struct type *type = check_typedef (value_type (arg1));
  if (TYPE_CODE (type) == TYPE_CODE_FLT)
    return value_from_float (type, value_to_double (arg1));
  if (TYPE_CODE (type) == TYPE_CODE_DECFLOAT)
    return value_from_decimal_bytes (type, value_contents_available (arg1));
  if (is_integral_type (type))
    return value_from_integer (type, value_to_long (arg1));
  if (is_vector_type (type))
    {
      struct value *val = value_new (value_type (arg1));
      memcpy (value_contents_raw_ptr (val), value_contents_available (arg1),
	      type->length);
      return val;
    }
  raise_error ("Argument to positive operation not a number.");
}

/* -ARG1 (references followed) in its own type: a vector element by
   element, a number as value_number_negate negates it.  */
struct value *
value_negate (struct value *arg1)
{
  arg1 = value_deref_reference (arg1);
  struct type *type = check_typedef (value_type (arg1));
  if (is_vector_type (type))
    return vector_unop (arg1, type, value_negate);
  return value_number_negate (arg1);
}

/* ~ARG1 (references followed) in its own type: a vector element by
   element, an integer as value_integer_complement complements it.  */
struct value *
value_bitwise_complement (struct value *arg1)
{
  arg1 = value_deref_reference (arg1);
  struct type *type = check_typedef (value_type (arg1));
  if (is_vector_type (type))
    return vector_unop (arg1, type, value_bitwise_complement);
  return value_integer_complement (arg1);
}

/* ------------------------------------------------------------------ */
/* User-defined operators.  */

int
binop_needs_user_operator (int op, struct type *type1, struct type *type2)
{
  if (op == BINOP_ASSIGN || op == BINOP_CONCAT)
    return 0;
  type1 = check_typedef (type1);
  if (TYPE_CODE (type1) == TYPE_CODE_REF)
    type1 = check_typedef (TYPE_TARGET_TYPE (type1));
  type2 = check_typedef (type2);
  if (TYPE_CODE (type2) == TYPE_CODE_REF)
    type2 = check_typedef (TYPE_TARGET_TYPE (type2));
  return TYPE_CODE (type1) == TYPE_CODE_STRUCT
	 || TYPE_CODE (type2) == TYPE_CODE_STRUCT;
}

int
binop_needs_user_operator_values (int op, struct value *arg1,
				  struct value *arg2)
{
  return binop_needs_user_operator (op, value_type (arg1), value_type (arg2));
}

int
unop_needs_user_operator (int op, struct value *arg1)
{
  if (op == UNOP_ADDR)
    return 0;
  struct type *type1 = check_typedef (value_type (arg1));
  if (TYPE_CODE (type1) == TYPE_CODE_REF)
    type1 = check_typedef (TYPE_TARGET_TYPE (type1));
  return TYPE_CODE (type1) == TYPE_CODE_STRUCT;
}

struct value *
find_user_operator_cpp (struct value **args, int nargs, const char *oper,
			int *static_memfuncp)
{
  struct symbol *symp = nullptr;
  struct value *valp = nullptr;
  find_overload_match (args, nargs, oper, 2, &args[0], nullptr, &valp, &symp,
		       static_memfuncp, 0);
  if (valp != nullptr)
    return valp;
  if (symp != nullptr)
    {
      /* A non-member operator takes the object itself.  */
      args[0] = value_dereference (args[0]);
      return variable_value_in_block (symp, nullptr);
    }
  raise_error ("Could not find %s.", oper);
}

/* The operator symbol of the binary operator OP (OP2 for compound
   assignment).  */
static const char *
binop_symbol (int op, int op2)
{
  switch (op)
    {
    case BINOP_ADD:
      return "+";
    case BINOP_SUB:
      return "-";
    case BINOP_MUL:
      return "*";
    case BINOP_DIV:
      return "/";
    case BINOP_REM:
      return "%";
    case BINOP_LSH:
      return "<<";
    case BINOP_RSH:
      return ">>";
    case BINOP_LOGICAL_AND:
      return "&&";
    case BINOP_LOGICAL_OR:
      return "||";
    case BINOP_BITWISE_AND:
      return "&";
    case BINOP_BITWISE_IOR:
      return "|";
    case BINOP_BITWISE_XOR:
      return "^";
    case BINOP_EQUAL:
      return "==";
    case BINOP_NOTEQUAL:
      return "!=";
    case BINOP_LESS:
      return "<";
    case BINOP_GTR:
      return ">";
    case BINOP_LEQ:
      return "<=";
    case BINOP_GEQ:
      return ">=";
    case BINOP_ASSIGN:
      return "=";
    case BINOP_SUBSCRIPT:
      return "[]";
    case BINOP_MIN:
      return "<?";
    case BINOP_MAX:
      return ">?";
    case BINOP_ASSIGN_MODIFY:
      switch (op2)
	{
	case BINOP_ADD:
	  return "+=";
	case BINOP_SUB:
	  return "-=";
	case BINOP_MUL:
	  return "*=";
	case BINOP_DIV:
	  return "/=";
	case BINOP_REM:
	  return "%=";
	case BINOP_BITWISE_AND:
	  return "&=";
	case BINOP_BITWISE_IOR:
	  return "|=";
	case BINOP_BITWISE_XOR:
	  return "^=";
	default:
	  break;
	}
      break;
    default:
      break;
    }
  raise_error ("Invalid binary operation specified.");
}

/* The operator symbol of the unary operator OP, as a user-defined
   operator's name spells it; an error for an operator without one.  */
static const char *
unop_symbol (int op)
{
  switch (op)
    {
    case UNOP_NEG:
      return "-";
    case UNOP_LOGICAL_NOT:
      return "!";
    case UNOP_COMPLEMENT:
      return "~";
    case UNOP_IND:
      return "*";
    case UNOP_PREINCREMENT:
    case UNOP_POSTINCREMENT:
      return "++";
    case UNOP_PREDECREMENT:
    case UNOP_POSTDECREMENT:
      return "--";
    case UNOP_PLUS:
      return "+";
    case STRUCTOP_PTR:
      return "->";
    default:
      break;
    }
  raise_error ("Invalid unary operation specified.");
}

/* Find and apply the operator NAME to the NARGS arguments ARGV (ARGV[0]
   the address of the object *ARG1P).  */
static struct value *
apply_user_operator (struct value **arg1p, struct value **argvec, int nargs,
		     const char *name, enum noside noside)
{
  int static_memfuncp = 0;
  struct value *function;
  if (current_language->code == language_cplus)
    function = find_user_operator_cpp (argvec, nargs, name, &static_memfuncp);
  else
    function = value_struct_member (arg1p, argvec, name, &static_memfuncp,
				    "structure");
  if (function == nullptr)
    error_throw (ERR_NOT_FOUND, "member function %s not found", name);

  if (static_memfuncp)
    {
      argvec[0] = argvec[1];
      nargs--;
    }
  if (noside == eval_no_side_effects)
    {
      struct type *return_type
	= TYPE_TARGET_TYPE (check_typedef (value_type (function)));
      if (return_type == nullptr)
	raise_error ("Xmethod is missing return type.");
      return value_zero_of_type (return_type, value_lval_const (*arg1p));
    }
  if (TYPE_CODE (value_type (function)) == TYPE_CODE_XMETHOD)
    {
      if (static_memfuncp)
	raise_internal_error (__FILE__, __LINE__,
			      "Static xmethods are not supported.");
      return call_xmethod (function, nargs, argvec);
    }
  return call_function_by_hand (function, nargs, argvec);
}

struct value *
value_x_binop (struct value *arg1, struct value *arg2, int op, int otherop,
	       enum noside noside)
{
  arg1 = value_deref_reference (arg1);
  arg2 = value_deref_reference (arg2);
  if (TYPE_CODE (check_typedef (value_type (arg1))) != TYPE_CODE_STRUCT)
    raise_error ("Can't do that binary op on that type");

  std::string name = std::string ("operator") + binop_symbol (op, otherop);
  struct value *argvec[3];
  argvec[0] = value_address_of (arg1);
  argvec[1] = arg2;
  argvec[2] = nullptr;
  return apply_user_operator (&arg1, argvec, 2, name.c_str (), noside);
}

/* The user-defined unary operator OP applied to the structure ARG1
   (references followed), a postfix increment or decrement passing the
   dummy int 0, evaluated as NOSIDE asks; an error when ARG1 is no
   structure or has no such operator.  */
struct value *
value_x_unop (struct value *arg1, int op, enum noside noside)
{
  arg1 = value_deref_reference (arg1);
  if (TYPE_CODE (check_typedef (value_type (arg1))) != TYPE_CODE_STRUCT)
    raise_error ("Can't do that unary op on that type");

  std::string name = std::string ("operator") + unop_symbol (op);
  struct value *argvec[3];
  int nargs = 1;
  argvec[0] = value_address_of (arg1);
  argvec[1] = nullptr;
  argvec[2] = nullptr;
  if (op == UNOP_POSTINCREMENT || op == UNOP_POSTDECREMENT)
    {
      struct kezarch *arch = type_owner_arch (value_type (arg1));
      argvec[1] = value_from_integer (builtin_type (arch)->int_type, 0);
      nargs = 2;
    }
  return apply_user_operator (&arg1, argvec, nargs, name.c_str (), noside);
}

void
valarith_init (void)
{
}

void
_initialize_valarith (void)
{
  valarith_init ();
}
