/* Decimal floating point: the decimal32, decimal64 and decimal128 formats
   (binary-integer significand encoding) converted to and from text, host
   integers and doubles, with their arithmetic and comparison.  Every
   operation takes the bytes with their length (4, 8 or 16) and the
   target's byte order.  */
#ifndef KEZ_DFP_H
#define KEZ_DFP_H

#include "defs.h"
#include "kez_bfd.h"

/* Size of a buffer that holds the text of any decimal number.  */
#define DECIMAL_TEXT_BUFFER_SIZE 43

/* Reverse LEN bytes for a big-endian target, else copy them.  */
void decimal_match_byte_order (const kez_byte *from, int len,
			       enum bfd_endian byte_order, kez_byte *to);

/* Write the scientific text of the number into TEXT (at least
   DECIMAL_TEXT_BUFFER_SIZE bytes).  */
void decimal_to_text (const kez_byte *decbytes, int len,
		      enum bfd_endian byte_order, char *text);
/* Convert TEXT into the decimal format of LEN (4, 8 or 16) bytes.  */
int decimal_from_text (kez_byte *decbytes, int len, enum bfd_endian byte_order,
		       const char *text);
/* Whether the decimal number held in DECBYTES is zero.  */
int decimal_is_zero_value (const kez_byte *decbytes, int len,
			   enum bfd_endian byte_order);

/* From an integral or floating value.  */
void decimal_from_integer_value (struct value *from, kez_byte *to, int len,
				 enum bfd_endian byte_order);
void decimal_from_double_value (struct value *from, kez_byte *to, int len,
				enum bfd_endian byte_order);
double decimal_to_double (const kez_byte *from, int len,
			  enum bfd_endian byte_order);
/* Convert between formats.  */
void decimal_convert (const kez_byte *from, int len_from,
		      enum bfd_endian byte_order_from, kez_byte *to,
		      int len_to, enum bfd_endian byte_order_to);

/* Arithmetic (BINOP_ADD, BINOP_SUB, BINOP_MUL, BINOP_DIV, BINOP_EXP) and
   numeric comparison (-1, 0 or 1).  */
void decimal_binary_op (int op, const kez_byte *x, int len_x,
			enum bfd_endian byte_order_x, const kez_byte *y,
			int len_y, enum bfd_endian byte_order_y,
			kez_byte *result, int len_result,
			enum bfd_endian byte_order_result);
int decimal_compare (const kez_byte *x, int len_x,
		     enum bfd_endian byte_order_x, const kez_byte *y,
		     int len_y, enum bfd_endian byte_order_y);

#endif
