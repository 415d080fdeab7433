/* Decimal floating point through the decimal arithmetic library.  */

#include "defs.h"
#include "dfp.h"

#include "expression.h"
#include "keztypes.h"
#include "utils.h"
#include "value.h"

#include <algorithm>
#include <cstdlib>
#include <string>

/* Room for the 34 digits of the largest format.  */
#define DECNUMDIGITS 34
#include <decContext.h>
#include <decNumber.h>

/* The library's conversions between numbers and the three interchange
   formats, in the binary-integer encoding of this machine.  */
extern "C"
{
  decNumber *decimal32ToNumber (const void *d32, decNumber *dn);
  decNumber *decimal64ToNumber (const void *d64, decNumber *dn);
  decNumber *decimal128ToNumber (const void *d128, decNumber *dn);
  void *decimal32FromNumber (void *d32, const decNumber *dn, decContext *set);
  void *decimal64FromNumber (void *d64, const decNumber *dn, decContext *set);
  void *decimal128FromNumber (void *d128, const decNumber *dn,
			      decContext *set);
}

void
decimal_match_byte_order (const kez_byte *from, int len,
			  enum bfd_endian byte_order, kez_byte *to)
{
  if (byte_order == BFD_ENDIAN_BIG)
    for (int i = 0; i < len; i++)
      to[i] = from[len - 1 - i];
  else
    memcpy (to, from, len);
}

static void
decimal_context_init (decContext *ctx, int len)
{
  switch (len)
    {
    case 4:
      decContextDefault (ctx, DEC_INIT_DECIMAL32);
      break;
    case 8:
      decContextDefault (ctx, DEC_INIT_DECIMAL64);
      break;
    case 16:
      decContextDefault (ctx, DEC_INIT_DECIMAL128);
      break;
    default:
      raise_error ("Unknown decimal floating point type.");
    }
  ctx->traps = 0;
}

static void
decimal_check_status (decContext *ctx)
{
  if (ctx->status & DEC_IEEE_854_Invalid_operation)
    {
      ctx->status &= DEC_IEEE_854_Invalid_operation;
      raise_error ("Cannot perform operation: %s",
		   decContextStatusToString (ctx));
    }
}

/* BYTES must already be in the library's (little-endian) order.  */
static void
decimal_to_number (const kez_byte *bytes, int len, decNumber *number)
{
  switch (len)
    {
    case 4:
      decimal32ToNumber (bytes, number);
      break;
    case 8:
      decimal64ToNumber (bytes, number);
      break;
    case 16:
      decimal128ToNumber (bytes, number);
      break;
    default:
      raise_error ("Unknown decimal floating point type.");
    }
}

static void
decimal_from_number (const decNumber *from, kez_byte *to, int len)
{
  decContext set;
  decimal_context_init (&set, len);
  switch (len)
    {
    case 4:
      decimal32FromNumber (to, from, &set);
      break;
    case 8:
      decimal64FromNumber (to, from, &set);
      break;
    case 16:
      decimal128FromNumber (to, from, &set);
      break;
    default:
      raise_error ("Unknown decimal floating point type.");
    }
}

/* Read LEN bytes in BYTE_ORDER as a number.  */
static void
bytes_to_number (const kez_byte *from, int len, enum bfd_endian byte_order,
		 decNumber *number)
{
  kez_byte dec[16];
  if (len != 4 && len != 8 && len != 16)
    raise_error ("Unknown decimal floating point type.");
  decimal_match_byte_order (from, len, byte_order, dec);
  decimal_to_number (dec, len, number);
}

/* Store NUMBER as LEN bytes in BYTE_ORDER.  */
static void
number_to_bytes (const decNumber *number, kez_byte *to, int len,
		 enum bfd_endian byte_order)
{
  kez_byte dec[16];
  decimal_from_number (number, dec, len);
  decimal_match_byte_order (dec, len, byte_order, to);
}

void
decimal_to_text (const kez_byte *decbytes, int len, enum bfd_endian byte_order,
		 char *text)
{
  decNumber number;
  bytes_to_number (decbytes, len, byte_order, &number);
  decNumberToString (&number, text);
}

int
decimal_from_text (kez_byte *decbytes, int len, enum bfd_endian byte_order,
		   const char *text)
{
  decContext set;
  decNumber number;
  decimal_context_init (&set, len);
  decNumberFromString (&number, text, &set);
  kez_byte dec[16];
  decimal_from_number (&number, dec, len);
  decimal_match_byte_order (dec, len, byte_order, decbytes);
  decimal_check_status (&set);
  return 1;
}

int
decimal_is_zero_value (const kez_byte *decbytes, int len,
		       enum bfd_endian byte_order)
{
  decNumber number;
  bytes_to_number (decbytes, len, byte_order, &number);
  return decNumberIsZero (&number);
}

void
decimal_from_integer_value (struct value *from, kez_byte *to, int len,
			    enum bfd_endian byte_order)
{
  struct type *type = check_typedef (value_type (from));
  if (TYPE_LENGTH (type) > 4)
    raise_error ("Conversion of large integer to a decimal floating type is "
		 "not supported.");
  LONGEST l = value_to_long (from);
  decNumber number;
  if (TYPE_UNSIGNED (type))
    decNumberFromUInt32 (&number, (uint32_t) l);
  else
    decNumberFromInt32 (&number, (int32_t) l);
  number_to_bytes (&number, to, len, byte_order);
}

void
decimal_from_double_value (struct value *from, kez_byte *to, int len,
			   enum bfd_endian byte_order)
{
  char *text = format_to_new_string ("%.30g", value_to_double (from));
  std::string copy = text;
  mem_free (text);
  decimal_from_text (to, len, byte_order, copy.c_str ());
}

double
decimal_to_double (const kez_byte *from, int len, enum bfd_endian byte_order)
{
  char text[DECIMAL_TEXT_BUFFER_SIZE];
  decimal_to_text (from, len, byte_order, text);
  return strtod (text, nullptr);
}

void
decimal_convert (const kez_byte *from, int len_from,
		 enum bfd_endian byte_order_from, kez_byte *to, int len_to,
		 enum bfd_endian byte_order_to)
{
  decNumber number;
  bytes_to_number (from, len_from, byte_order_from, &number);
  number_to_bytes (&number, to, len_to, byte_order_to);
}

void
decimal_binary_op (int op, const kez_byte *x, int len_x,
		   enum bfd_endian byte_order_x, const kez_byte *y, int len_y,
		   enum bfd_endian byte_order_y, kez_byte *result,
		   int len_result, enum bfd_endian byte_order_result)
{
  decContext set;
  decNumber number1, number2, number3;
  bytes_to_number (x, len_x, byte_order_x, &number1);
  bytes_to_number (y, len_y, byte_order_y, &number2);
  decimal_context_init (&set, len_result);
  switch (op)
    {
    case BINOP_ADD:
      decNumberAdd (&number3, &number1, &number2, &set);
      break;
    case BINOP_SUB:
      decNumberSubtract (&number3, &number1, &number2, &set);
      break;
    case BINOP_MUL:
      decNumberMultiply (&number3, &number1, &number2, &set);
      break;
    case BINOP_DIV:
      decNumberDivide (&number3, &number1, &number2, &set);
      break;
    case BINOP_EXP:
      decNumberPower (&number3, &number1, &number2, &set);
      break;
    default:
      raise_internal_error (__FILE__, __LINE__,
			    "Unknown decimal floating point operation.");
    }
  decimal_check_status (&set);
  number_to_bytes (&number3, result, len_result, byte_order_result);
}

int
decimal_compare (const kez_byte *x, int len_x, enum bfd_endian byte_order_x,
		 const kez_byte *y, int len_y, enum bfd_endian byte_order_y)
{
  decNumber number1, number2, result;
  decContext set;
  bytes_to_number (x, len_x, byte_order_x, &number1);
  bytes_to_number (y, len_y, byte_order_y, &number2);
  decimal_context_init (&set, std::max (len_x, len_y));
  decNumberCompare (&result, &number1, &number2, &set);
  decimal_check_status (&set);
  if (decNumberIsNaN (&result))
    raise_error ("Comparison with an invalid number (NaN).");
  if (decNumberIsZero (&result))
    return 0;
  if (decNumberIsNegative (&result))
    return -1;
  return 1;
}
