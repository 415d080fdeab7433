/* The arithmetic of scalars, which asks nothing of a language: the binary
   operations, comparisons, negation and complement of integers, booleans
   and binary and decimal floats, the conversions between them, and the
   comparison of strings as bytes.  The value arithmetic and operations of
   the languages layer add vectors, pointer arithmetic, classes and
   user-defined operators on top; the DWARF stack machine, whose stack
   holds only scalars, calls this directly.  */

#include "defs.h"
#include "value.h"

#include "dfp.h"
#include "doublest.h"
#include "expression.h"
#include "kezarch.h"
#include "keztypes.h"
#include "utils.h"
#include "byte-order.h"
#include "target-bytes.h"

#include <cerrno>
#include <cmath>
#include <cstring>

/* The length of the decimal floating-point type TYPE, which must be
   one that fits the working buffers below.  */
static int
decimal_length_checked (struct type *type)
{
  if (type->length == 0 || type->length > 16)
    raise_error ("Unknown decimal floating point type.");
  return type->length;
}

/* Whether TYPE (without typedefs) is a number: a binary or decimal float
   or an integral type (an integer, a character, a boolean, an enumeration,
   a range or a set of flags).  */
int
is_number_type (struct type *type)
{
  return TYPE_CODE (type) == TYPE_CODE_FLT
	 || TYPE_CODE (type) == TYPE_CODE_DECFLOAT || is_integral_type (type);
}

/* ------------------------------------------------------------------ */
/* Strings.  */

/* -1, 0 or 1 as the bytes of the string ARG1 compare with those of ARG2,
   unsigned, a proper prefix comparing less.  */
int
value_string_compare (struct value *arg1, struct value *arg2)
{
  int len1 = check_typedef (value_type (arg1))->length;
  int len2 = check_typedef (value_type (arg2))->length;
  const kez_byte *s1 = value_contents_available (arg1);
  const kez_byte *s2 = value_contents_available (arg2);
  int len = len1 < len2 ? len1 : len2;
  for (int i = 0; i < len; i++)
    {
      if (s1[i] < s2[i])
	return -1;
      if (s1[i] > s2[i])
	return 1;
    }
  if (len1 < len2)
    return -1;
  if (len1 > len2)
    return 1;
  return 0;
}

/* ------------------------------------------------------------------ */
/* Decimal operands.  */

/* The operands ARG1 and ARG2 of a decimal floating-point operation, at
   least one of them decimal, as decimal bytes: ARG1's into X with its
   length in *LEN_X and byte order in *BYTE_ORDER_X, ARG2's into Y,
   *LEN_Y and *BYTE_ORDER_Y, an integer taking the other operand's format.
   An error when the other is a binary float or no integer.  */
void
value_args_as_decimal (struct value *arg1, struct value *arg2, kez_byte *x,
		       int *len_x, enum bfd_endian *byte_order_x, kez_byte *y,
		       int *len_y, enum bfd_endian *byte_order_y)
{
  struct type *type1 = check_typedef (value_type (arg1));
  struct type *type2 = check_typedef (value_type (arg2));

  if (TYPE_CODE (type1) != TYPE_CODE_DECFLOAT
      && TYPE_CODE (type2) != TYPE_CODE_DECFLOAT)
    raise_internal_error (__FILE__, __LINE__,
			  "value_args_as_decimal: neither operand is a "
			  "decimal float");
  if (TYPE_CODE (type1) == TYPE_CODE_FLT || TYPE_CODE (type2) == TYPE_CODE_FLT)
    raise_error ("Mixing decimal floating types with other floating types "
		 "is not allowed.");

  auto convert = [&] (struct value *arg, struct type *type, struct type *other,
		      kez_byte *out, int *len, enum bfd_endian *order) {
    if (TYPE_CODE (type) == TYPE_CODE_DECFLOAT)
      {
	*len = decimal_length_checked (type);
	*order = type_byte_order (type);
	memcpy (out, value_contents_available (arg), *len);
      }
    else if (is_integral_type (type))
      {
	*len = other->length;
	*order = type_byte_order (other);
	decimal_from_integer_value (arg, out, *len, *order);
      }
    else
      raise_error ("Don't know how to convert from %s to %s.",
		   TYPE_NAME (type1) ? TYPE_NAME (type1) : "",
		   TYPE_NAME (type2) ? TYPE_NAME (type2) : "");
  };
  convert (arg1, type1, type2, x, len_x, byte_order_x);
  convert (arg2, type2, type1, y, len_y, byte_order_y);
}

/* ------------------------------------------------------------------ */
/* Scalars.  */

/* The longer of two types, the first on a tie.  */
static struct type *
longer_type (struct type *type1, struct type *type2)
{
  return type2->length > type1->length ? type2 : type1;
}

/* BASE raised to EXP, wrapping modulo 2^64.  */

static ULONGEST
uint_pow (ULONGEST base, ULONGEST exp)
{
  ULONGEST r = 1;
  for (; exp != 0; exp >>= 1)
    {
      if (exp & 1)
	r *= base;
      base *= base;
    }
  return r;
}

/* Compute V1 OP V2 into *RESULT for the operations whose code reads the
   same for signed and unsigned integers.  Return false when OP is not
   one of them.  */

template <typename T>
static bool
int_binop_same_for_sign (int op, T v1, T v2, T *result)
{
  switch (op)
    {
    case BINOP_BITWISE_AND:
      *result = v1 & v2;
      return true;
    case BINOP_BITWISE_IOR:
      *result = v1 | v2;
      return true;
    case BINOP_BITWISE_XOR:
      *result = v1 ^ v2;
      return true;
    case BINOP_LOGICAL_AND:
      *result = v1 && v2;
      return true;
    case BINOP_LOGICAL_OR:
      *result = v1 || v2;
      return true;
    case BINOP_MIN:
      *result = v1 < v2 ? v1 : v2;
      return true;
    case BINOP_MAX:
      *result = v1 > v2 ? v1 : v2;
      return true;
    case BINOP_EQUAL:
      *result = v1 == v2;
      return true;
    case BINOP_NOTEQUAL:
      *result = v1 != v2;
      return true;
    case BINOP_LESS:
      *result = v1 < v2;
      return true;
    case BINOP_GTR:
      *result = v1 > v2;
      return true;
    case BINOP_LEQ:
      *result = v1 <= v2;
      return true;
    case BINOP_GEQ:
      *result = v1 >= v2;
      return true;
    default:
      return false;
    }
}

static struct value *
integer_result (struct type *result_type, int is_unsigned, ULONGEST v)
{
  struct value *val = value_new (result_type);
  enum bfd_endian order = type_byte_order (result_type);
  int len = check_typedef (result_type)->length;
  if (is_unsigned)
    unsigned_to_bytes (value_contents_raw_ptr (val), len, order, v);
  else
    signed_to_bytes (value_contents_raw_ptr (val), len, order, (LONGEST) v);
  return val;
}

/* ARG1 OP ARG2 for two numbers or booleans (references followed): in
   decimal floating point when either is, else in binary floating point
   when either is, else for a boolean the bitwise and equality operations,
   else in integers of the longer type (the unsigned one on a tie, the left
   operand's for shifts and powers), wrapping.  An error for other
   operands, an operation the type lacks or a division by zero.  */
struct value *
value_number_binop (struct value *arg1, struct value *arg2, int op)
{
  arg1 = value_deref_reference (arg1);
  arg2 = value_deref_reference (arg2);
  struct type *type1 = check_typedef (value_type (arg1));
  struct type *type2 = check_typedef (value_type (arg2));

  if (!is_number_type (type1) || !is_number_type (type2))
    raise_error ("Argument to arithmetic operation not a number or "
		 "boolean.");

  if (TYPE_CODE (type1) == TYPE_CODE_DECFLOAT
      || TYPE_CODE (type2) == TYPE_CODE_DECFLOAT)
    {
      struct type *result_type;
      if (TYPE_CODE (type1) != TYPE_CODE_DECFLOAT)
	result_type = type2;
      else if (TYPE_CODE (type2) != TYPE_CODE_DECFLOAT)
	result_type = type1;
      else
	result_type = longer_type (type1, type2);

      kez_byte v1[16], v2[16], v[16];
      int len_v1, len_v2;
      enum bfd_endian order_v1, order_v2;
      value_args_as_decimal (arg1, arg2, v1, &len_v1, &order_v1, v2, &len_v2,
			     &order_v2);
      switch (op)
	{
	case BINOP_ADD:
	case BINOP_SUB:
	case BINOP_MUL:
	case BINOP_DIV:
	case BINOP_EXP:
	  decimal_binary_op (op, v1, len_v1, order_v1, v2, len_v2, order_v2, v,
			     result_type->length,
			     type_byte_order (result_type));
	  break;
	default:
	  raise_error ("Operation not valid for decimal floating point "
		       "number.");
	}
      return value_from_decimal_bytes (result_type, v);
    }

  if (TYPE_CODE (type1) == TYPE_CODE_FLT || TYPE_CODE (type2) == TYPE_CODE_FLT)
    {
      struct type *result_type;
      if (TYPE_CODE (type1) != TYPE_CODE_FLT)
	result_type = type2;
      else if (TYPE_CODE (type2) != TYPE_CODE_FLT)
	result_type = type1;
      else
	result_type = longer_type (type1, type2);

      double v1 = value_to_double (arg1);
      double v2 = value_to_double (arg2);
      double v;
      switch (op)
	{
	case BINOP_ADD:
	  v = v1 + v2;
	  break;
	case BINOP_SUB:
	  v = v1 - v2;
	  break;
	case BINOP_MUL:
	  v = v1 * v2;
	  break;
	case BINOP_DIV:
	  v = v1 / v2;
	  break;
	case BINOP_EXP:
	  errno = 0;
	  v = pow (v1, v2);
	  if (errno != 0)
	    raise_error ("Cannot perform exponentiation: %s",
			 describe_errno (errno));
	  break;
	case BINOP_MIN:
	  v = v1 < v2 ? v1 : v2;
	  break;
	case BINOP_MAX:
	  v = v1 > v2 ? v1 : v2;
	  break;
	default:
	  raise_error ("Integer-only operation on floating point number.");
	}
      struct value *val = value_new (result_type);
      double_to_typed_bytes (value_contents_raw_ptr (val), result_type, v);
      return val;
    }

  if (TYPE_CODE (type1) == TYPE_CODE_BOOL
      || TYPE_CODE (type2) == TYPE_CODE_BOOL)
    {
      LONGEST v1 = value_to_long (arg1);
      LONGEST v2 = value_to_long (arg2);
      LONGEST v;
      switch (op)
	{
	case BINOP_BITWISE_AND:
	  v = v1 & v2;
	  break;
	case BINOP_BITWISE_IOR:
	  v = v1 | v2;
	  break;
	case BINOP_BITWISE_XOR:
	  v = v1 ^ v2;
	  break;
	case BINOP_EQUAL:
	  v = v1 == v2;
	  break;
	case BINOP_NOTEQUAL:
	  v = v1 != v2;
	  break;
	default:
	  raise_error ("Invalid operation on booleans.");
	}
      return integer_result (type1, 0, (ULONGEST) v);
    }

  /* Integers.  */
  struct type *result_type;
  if (op == BINOP_LSH || op == BINOP_RSH || op == BINOP_EXP)
    result_type = type1;
  else if (type1->length > type2->length)
    result_type = type1;
  else if (type2->length > type1->length)
    result_type = type2;
  else if (TYPE_UNSIGNED (type1))
    result_type = type1;
  else if (TYPE_UNSIGNED (type2))
    result_type = type2;
  else
    result_type = type1;

  if (TYPE_UNSIGNED (result_type))
    {
      ULONGEST v2 = (ULONGEST) value_to_long (arg2);
      ULONGEST v1 = (ULONGEST) value_to_long (arg1);
      ULONGEST v = 0;
      switch (op)
	{
	case BINOP_ADD:
	  v = v1 + v2;
	  break;
	case BINOP_SUB:
	  v = v1 - v2;
	  break;
	case BINOP_MUL:
	  v = v1 * v2;
	  break;
	case BINOP_DIV:
	case BINOP_INTDIV:
	  if (v2 == 0)
	    raise_error ("Division by zero");
	  v = v1 / v2;
	  break;
	case BINOP_EXP:
	  {
	    /* The exponent keeps its sign even in unsigned arithmetic.  */
	    LONGEST e = (LONGEST) v2;
	    if (e < 0)
	      {
		if (v1 == 0)
		  raise_error ("Attempt to raise 0 to negative power.");
		v = 0;
	      }
	    else
	      v = uint_pow (v1, (ULONGEST) e);
	  }
	  break;
	case BINOP_REM:
	  if (v2 == 0)
	    raise_error ("Division by zero");
	  v = v1 % v2;
	  break;
	case BINOP_MOD:
	  v = v2 == 0 ? v1 : v1 % v2;
	  break;
	case BINOP_LSH:
	  v = v1 << (v2 & 63);
	  break;
	case BINOP_RSH:
	  v = v1 >> (v2 & 63);
	  break;
	default:
	  if (!int_binop_same_for_sign (op, v1, v2, &v))
	    raise_error ("Invalid binary operation on numbers.");
	}
      return integer_result (result_type, 1, v);
    }

  LONGEST v1 = value_to_long (arg1);
  LONGEST v2 = value_to_long (arg2);
  ULONGEST u1 = (ULONGEST) v1, u2 = (ULONGEST) v2;
  LONGEST v = 0;
  switch (op)
    {
    case BINOP_ADD:
      v = (LONGEST) (u1 + u2);
      break;
    case BINOP_SUB:
      v = (LONGEST) (u1 - u2);
      break;
    case BINOP_MUL:
      v = (LONGEST) (u1 * u2);
      break;
    case BINOP_DIV:
    case BINOP_INTDIV:
      if (v2 == 0)
	raise_error ("Division by zero");
      /* The most negative number divided by -1 wraps to itself.  */
      v = v2 == -1 ? (LONGEST) (0 - u1) : v1 / v2;
      break;
    case BINOP_EXP:
      if (v2 < 0)
	{
	  if (v1 == 0)
	    raise_error ("Attempt to raise 0 to negative power.");
	  v = 0;
	}
      else
	v = (LONGEST) uint_pow (u1, (ULONGEST) v2);
      break;
    case BINOP_REM:
      if (v2 == 0)
	raise_error ("Division by zero");
      v = v2 == -1 ? 0 : v1 % v2;
      break;
    case BINOP_MOD:
      if (v2 == 0)
	v = v1;
      else if (v2 == -1)
	v = 0;
      else
	{
	  LONGEST q = v1 / v2;
	  if (q < 0 && v1 % v2 != 0)
	    q--;
	  v = (LONGEST) (u1 - (ULONGEST) v2 * (ULONGEST) q);
	}
      break;
    case BINOP_LSH:
      v = (LONGEST) (u1 << (u2 & 63));
      break;
    case BINOP_RSH:
      v = v1 >> (u2 & 63);
      break;
    default:
      if (!int_binop_same_for_sign (op, v1, v2, &v))
	raise_error ("Invalid binary operation on numbers.");
    }
  return integer_result (result_type, 0, (ULONGEST) v);
}

/* ------------------------------------------------------------------ */
/* Comparisons and truth.  */

/* Whether ARG1 == ARG2 (arrays and functions coerced to pointers): as
   numbers when both are, a pointer against an integer as addresses,
   operands of the same kind and length by their bytes, and strings as
   strings.  An error for any other pair.  */
int
value_equals (struct value *arg1, struct value *arg2)
{
  arg1 = value_coerce_array_or_function (arg1);
  arg2 = value_coerce_array_or_function (arg2);
  struct type *type1 = check_typedef (value_type (arg1));
  struct type *type2 = check_typedef (value_type (arg2));
  enum type_code code1 = TYPE_CODE (type1);
  enum type_code code2 = TYPE_CODE (type2);
  int is_int1 = is_integral_type (type1);
  int is_int2 = is_integral_type (type2);

  if (is_int1 && is_int2)
    return value_to_long (value_number_binop (arg1, arg2, BINOP_EQUAL));
  if ((code1 == TYPE_CODE_FLT || is_int1)
      && (code2 == TYPE_CODE_FLT || is_int2))
    return value_to_double (arg1) == value_to_double (arg2);
  if ((code1 == TYPE_CODE_DECFLOAT || is_int1)
      && (code2 == TYPE_CODE_DECFLOAT || is_int2))
    {
      kez_byte v1[16], v2[16];
      int len_v1, len_v2;
      enum bfd_endian order_v1, order_v2;
      value_args_as_decimal (arg1, arg2, v1, &len_v1, &order_v1, v2, &len_v2,
			     &order_v2);
      return decimal_compare (v1, len_v1, order_v1, v2, len_v2, order_v2) == 0;
    }
  if (code1 == TYPE_CODE_PTR && is_int2)
    return value_to_address (arg1) == (CORE_ADDR) value_to_long (arg2);
  if (code2 == TYPE_CODE_PTR && is_int1)
    return (CORE_ADDR) value_to_long (arg1) == value_to_address (arg2);
  if (code1 == code2 && type1->length == type2->length)
    return memcmp (value_contents_available (arg1),
		   value_contents_available (arg2), type1->length)
	   == 0;
  if (code1 == TYPE_CODE_STRING && code2 == TYPE_CODE_STRING)
    return value_string_compare (arg1, arg2) == 0;
  raise_error ("Invalid type combination in equality test.");
}

/* Whether ARG1 < ARG2 (arrays and functions coerced to pointers): as
   numbers when both are, pointers and a pointer against an integer as
   addresses, and strings as strings.  An error for any other pair.  */
int
value_less_than (struct value *arg1, struct value *arg2)
{
  arg1 = value_coerce_array_or_function (arg1);
  arg2 = value_coerce_array_or_function (arg2);
  struct type *type1 = check_typedef (value_type (arg1));
  struct type *type2 = check_typedef (value_type (arg2));
  enum type_code code1 = TYPE_CODE (type1);
  enum type_code code2 = TYPE_CODE (type2);
  int is_int1 = is_integral_type (type1);
  int is_int2 = is_integral_type (type2);

  if (is_int1 && is_int2)
    return value_to_long (value_number_binop (arg1, arg2, BINOP_LESS));
  if ((code1 == TYPE_CODE_FLT || is_int1)
      && (code2 == TYPE_CODE_FLT || is_int2))
    return value_to_double (arg1) < value_to_double (arg2);
  if ((code1 == TYPE_CODE_DECFLOAT || is_int1)
      && (code2 == TYPE_CODE_DECFLOAT || is_int2))
    {
      kez_byte v1[16], v2[16];
      int len_v1, len_v2;
      enum bfd_endian order_v1, order_v2;
      value_args_as_decimal (arg1, arg2, v1, &len_v1, &order_v1, v2, &len_v2,
			     &order_v2);
      return decimal_compare (v1, len_v1, order_v1, v2, len_v2, order_v2)
	     == -1;
    }
  if (code1 == TYPE_CODE_PTR && code2 == TYPE_CODE_PTR)
    return value_to_address (arg1) < value_to_address (arg2);
  if (code1 == TYPE_CODE_PTR && is_int2)
    return value_to_address (arg1) < (CORE_ADDR) value_to_long (arg2);
  if (code2 == TYPE_CODE_PTR && is_int1)
    return (CORE_ADDR) value_to_long (arg1) < value_to_address (arg2);
  if (code1 == TYPE_CODE_STRING && code2 == TYPE_CODE_STRING)
    return value_string_compare (arg1, arg2) < 0;
  raise_error ("Invalid type combination in ordering comparison.");
}

/* ------------------------------------------------------------------ */
/* Unary operators.  */

/* -ARG1 (references followed) in its own type: a decimal float with its
   sign flipped, a float negated, an integer negated modulo its size; an
   error for anything else.  */
struct value *
value_number_negate (struct value *arg1)
{
  arg1 = value_deref_reference (arg1);
  struct type *type = check_typedef (value_type (arg1));
  if (TYPE_CODE (type) == TYPE_CODE_DECFLOAT)
    {
      int len = decimal_length_checked (type);
      kez_byte decbytes[16];
      memcpy (decbytes, value_contents_available (arg1), len);
      if (type_byte_order (type) == BFD_ENDIAN_LITTLE)
	decbytes[len - 1] ^= 0x80;
      else
	decbytes[0] ^= 0x80;
      return value_from_decimal_bytes (type, decbytes);
    }
  if (TYPE_CODE (type) == TYPE_CODE_FLT)
    return value_from_float (type, -value_to_double (arg1));
  if (is_integral_type (type))
    return value_from_integer (
      type, (LONGEST) (0 - (ULONGEST) value_to_long (arg1)));
  raise_error ("Argument to negate operation not a number.");
}

/* ~ARG1 (references followed) for an integer, a character, a boolean or an
   enumeration, in its own type; an error for anything else.  */
struct value *
value_integer_complement (struct value *arg1)
{
  arg1 = value_deref_reference (arg1);
  struct type *type = check_typedef (value_type (arg1));
  if (is_integral_type (type))
    return value_from_integer (type, ~value_to_long (arg1));
  raise_error ("Argument to complement operation not an integer, boolean.");
}

/* ------------------------------------------------------------------ */
/* Conversions.  */

/* ARG2 (no reference) converted as a C cast converts a number to the
   type TYPE (without typedefs): scalars to floating, decimal, integral,
   enumeration and boolean values, a pointer or member pointer to an
   integer by its bits, an integer to a pointer ("value truncated" warned
   when the address width does not hold it).  Null for any other pair.  */
struct value *
value_cast_number (struct type *type, struct value *arg2)
{
  struct type *type2 = check_typedef (value_type (arg2));
  enum type_code code1 = TYPE_CODE (type);
  enum type_code code2 = TYPE_CODE (type2);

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

  if (code1 == TYPE_CODE_FLT && scalar)
    return value_from_float (type, value_to_double (arg2));
  if (code1 == TYPE_CODE_DECFLOAT && scalar)
    {
      enum bfd_endian order = type_byte_order (type);
      kez_byte dec_buf[16];
      if (code2 == TYPE_CODE_FLT)
	decimal_from_double_value (arg2, dec_buf, type->length, order);
      else if (code2 == TYPE_CODE_DECFLOAT)
	decimal_convert (value_contents_available (arg2), type2->length,
			 type_byte_order (type2), dec_buf, type->length,
			 order);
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
	longest = (LONGEST) bytes_to_unsigned (value_contents_available (arg2),
					       type2->length,
					       type_byte_order (type2));
      else
	longest = value_to_long (arg2);
      return value_from_integer (
	type, convert_to_boolean ? (LONGEST) (longest ? 1 : 0) : longest);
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
  return nullptr;
}
