/* Floating-point formats of the target and conversions between target
   bytes and host doubles.  */
#ifndef KEZ_DOUBLEST_H
#define KEZ_DOUBLEST_H

#include "defs.h"
#include "kezarch.h"

struct floatformat;

enum float_kind
{
  float_nan = 0,
  float_infinite = 1,
  float_zero = 2,
  float_normal = 3,
  float_subnormal = 4,
};

const struct floatformat *floatformat_from_type (const struct type *type);
enum float_kind floatformat_classify (const struct floatformat *fmt,
				      const kez_byte *bytes);
int floatformat_is_negative (const struct floatformat *fmt,
			     const kez_byte *bytes);
/* The mantissa as hexadecimal text (in a static buffer), or null when the
   format has no NaN exponent.  */
const char *floatformat_mantissa (const struct floatformat *fmt,
				  const kez_byte *bytes);

/* Conversions between FMT's bytes and the host double.  */
void floatformat_to_doublest (const struct floatformat *fmt, const void *from,
			      double *to);
void floatformat_from_doublest (const struct floatformat *fmt,
				const double *from, void *to);

/* The host double held in BYTES in TYPE's floating-point format.  */
double typed_bytes_to_double (const kez_byte *bytes, struct type *type);
/* Zero-fill TYPE's length of BYTES and store VALUE in TYPE's format.  */
void double_to_typed_bytes (kez_byte *bytes, struct type *type, double value);
/* Convert the number in FROM (FROM_TYPE) to TO (TO_TYPE).  */
void typed_float_convert (const kez_byte *from, struct type *from_type,
			  kez_byte *to, struct type *to_type);

#endif
