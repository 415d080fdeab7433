/* Target floating-point formats: bit fields, classification and
   conversion to and from the host double.  */

#include "defs.h"
#include "doublest.h"
#include "kezarch.h"
#include "keztypes.h"
#include "utils.h"

#include <floatformat.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

#define FLOATFORMAT_CHAR_BIT 8
#define FLOATFORMAT_LARGEST_BYTES 16

/* Bit P of DATA (TOTAL_LEN bits, plain order ORDER), counting from the
   most significant end.  */
static int
get_bit (const kez_byte *data, enum floatformat_byteorders order,
	 unsigned int total_len, unsigned int p)
{
  unsigned int nbytes
    = (total_len + FLOATFORMAT_CHAR_BIT - 1) / FLOATFORMAT_CHAR_BIT;
  unsigned int byte = p / FLOATFORMAT_CHAR_BIT;
  if (order == floatformat_little)
    byte = nbytes - 1 - byte;
  return (data[byte] >> (FLOATFORMAT_CHAR_BIT - 1 - p % FLOATFORMAT_CHAR_BIT))
	 & 1;
}

static void
set_bit (kez_byte *data, enum floatformat_byteorders order,
	 unsigned int total_len, unsigned int p, int value)
{
  unsigned int nbytes
    = (total_len + FLOATFORMAT_CHAR_BIT - 1) / FLOATFORMAT_CHAR_BIT;
  unsigned int byte = p / FLOATFORMAT_CHAR_BIT;
  if (order == floatformat_little)
    byte = nbytes - 1 - byte;
  kez_byte mask = 1 << (FLOATFORMAT_CHAR_BIT - 1 - p % FLOATFORMAT_CHAR_BIT);
  if (value)
    data[byte] |= mask;
  else
    data[byte] &= ~mask;
}

/* The field (START, LEN), LEN at most 32, right-aligned.  */
static unsigned long
get_field (const kez_byte *data, enum floatformat_byteorders order,
	   unsigned int total_len, unsigned int start, unsigned int len)
{
  kez_assert (order == floatformat_little || order == floatformat_big);
  unsigned long result = 0;
  for (unsigned int i = 0; i < len; i++)
    result = (result << 1) | get_bit (data, order, total_len, start + i);
  if (len < 32)
    result &= (1UL << len) - 1;
  return result & 0xffffffffUL;
}

/* Replace the field (START, LEN) by the low LEN bits of VALUE.  */
static void
put_field (kez_byte *data, enum floatformat_byteorders order,
	   unsigned int total_len, unsigned int start, unsigned int len,
	   unsigned long value)
{
  kez_assert (order == floatformat_little || order == floatformat_big);
  for (unsigned int i = 0; i < len; i++)
    {
      unsigned int shift = len - 1 - i;
      int bit = shift < 8 * sizeof (value) ? (value >> shift) & 1 : 0;
      set_bit (data, order, total_len, start + i, bit);
    }
}

/* Bring FROM into plain big or little order: the result is FROM itself
   or a copy in TO.  */
static enum floatformat_byteorders
floatformat_normalize_byteorder (const struct floatformat *fmt,
				 const void *from, void *to)
{
  if (fmt->byteorder == floatformat_little
      || fmt->byteorder == floatformat_big)
    return fmt->byteorder;

  const kez_byte *swapin = (const kez_byte *) from;
  kez_byte *swapout = (kez_byte *) to;
  int words = fmt->totalsize / FLOATFORMAT_CHAR_BIT / 4;

  if (fmt->byteorder == floatformat_vax)
    {
      while (words-- > 0)
	{
	  swapout[0] = swapin[1];
	  swapout[1] = swapin[0];
	  swapout[2] = swapin[3];
	  swapout[3] = swapin[2];
	  swapin += 4;
	  swapout += 4;
	}
    }
  else
    {
      kez_assert (fmt->byteorder == floatformat_littlebyte_bigword);
      while (words-- > 0)
	{
	  swapout[0] = swapin[3];
	  swapout[1] = swapin[2];
	  swapout[2] = swapin[1];
	  swapout[3] = swapin[0];
	  swapin += 4;
	  swapout += 4;
	}
    }
  return floatformat_big;
}

enum float_kind
floatformat_classify (const struct floatformat *fmt, const kez_byte *bytes)
{
  kez_byte newfrom[FLOATFORMAT_LARGEST_BYTES];
  kez_assert (fmt != NULL);
  kez_assert (fmt->totalsize
	      <= FLOATFORMAT_LARGEST_BYTES * FLOATFORMAT_CHAR_BIT);

  enum floatformat_byteorders order
    = floatformat_normalize_byteorder (fmt, bytes, newfrom);
  if (order != fmt->byteorder)
    bytes = newfrom;

  long exponent
    = get_field (bytes, order, fmt->totalsize, fmt->exp_start, fmt->exp_len);
  unsigned int mant_bits_left = fmt->man_len;
  unsigned int mant_off = fmt->man_start;
  int mant_zero = 1;
  while (mant_bits_left > 0)
    {
      unsigned int mant_bits = mant_bits_left < 32 ? mant_bits_left : 32;
      unsigned long mant
	= get_field (bytes, order, fmt->totalsize, mant_off, mant_bits);
      /* The stored integer bit does not count.  */
      if (mant_off == fmt->man_start && fmt->intbit == floatformat_intbit_yes)
	mant &= ~(1UL << (mant_bits - 1));
      if (mant != 0)
	{
	  mant_zero = 0;
	  break;
	}
      mant_off += mant_bits;
      mant_bits_left -= mant_bits;
    }

  if (fmt->exp_nan == 0)
    return (exponent == 0 && mant_zero) ? float_zero : float_normal;
  if (exponent == 0 && !mant_zero)
    return float_subnormal;
  if (exponent == (long) fmt->exp_nan)
    return mant_zero ? float_infinite : float_nan;
  if (exponent == 0 && mant_zero)
    return float_zero;
  return float_normal;
}

int
floatformat_is_negative (const struct floatformat *fmt, const kez_byte *bytes)
{
  kez_byte newfrom[FLOATFORMAT_LARGEST_BYTES];
  kez_assert (fmt != NULL);
  kez_assert (fmt->totalsize
	      <= FLOATFORMAT_LARGEST_BYTES * FLOATFORMAT_CHAR_BIT);
  enum floatformat_byteorders order
    = floatformat_normalize_byteorder (fmt, bytes, newfrom);
  if (order != fmt->byteorder)
    bytes = newfrom;
  return get_field (bytes, order, fmt->totalsize, fmt->sign_start, 1);
}

const char *
floatformat_mantissa (const struct floatformat *fmt, const kez_byte *bytes)
{
  static char res[50];
  char buf[9];
  kez_byte newfrom[FLOATFORMAT_LARGEST_BYTES];

  if (fmt->exp_nan == 0)
    return nullptr;
  kez_assert (sizeof res > ((fmt->man_len + 7) / 8) * 2);

  enum floatformat_byteorders order
    = floatformat_normalize_byteorder (fmt, bytes, newfrom);
  const kez_byte *uval = order != fmt->byteorder ? newfrom : bytes;

  unsigned int mant_off = fmt->man_start;
  unsigned int mant_bits_left = fmt->man_len;
  unsigned int mant_bits
    = (mant_bits_left % 32) > 0 ? mant_bits_left % 32 : 32;
  unsigned long mant
    = get_field (uval, order, fmt->totalsize, mant_off, mant_bits);
  size_t len = xsnprintf (res, sizeof res, "%lx", mant);
  mant_off += mant_bits;
  mant_bits_left -= mant_bits;
  while (mant_bits_left > 0)
    {
      mant = get_field (uval, order, fmt->totalsize, mant_off, 32);
      xsnprintf (buf, sizeof buf, "%08lx", mant);
      kez_assert (len + strlen (buf) <= sizeof res);
      strcat (res, buf);
      len += strlen (buf);
      mant_off += 32;
      mant_bits_left -= 32;
    }
  return res;
}

void
floatformat_to_doublest (const struct floatformat *fmt, const void *from,
			 double *to)
{
  const kez_byte *ufrom = (const kez_byte *) from;
  kez_byte newfrom[FLOATFORMAT_LARGEST_BYTES];

  enum float_kind kind = floatformat_classify (fmt, ufrom);
  if (kind == float_infinite || kind == float_nan)
    {
      double dto;
      floatformat_to_double (
	fmt->split_half != nullptr ? fmt->split_half : fmt, from, &dto);
      *to = dto;
      return;
    }

  enum floatformat_byteorders order
    = floatformat_normalize_byteorder (fmt, ufrom, newfrom);
  if (order != fmt->byteorder)
    ufrom = newfrom;

  if (fmt->split_half != nullptr)
    {
      double dtop, dbot;
      floatformat_to_doublest (fmt->split_half, ufrom, &dtop);
      /* A zero top half keeps its sign.  */
      if (dtop == 0.0)
	{
	  *to = dtop;
	  return;
	}
      floatformat_to_doublest (
	fmt->split_half, ufrom + fmt->totalsize / FLOATFORMAT_CHAR_BIT / 2,
	&dbot);
      *to = dtop + dbot;
      return;
    }

  long exponent
    = get_field (ufrom, order, fmt->totalsize, fmt->exp_start, fmt->exp_len);
  int special_exponent = exponent == 0 || exponent == (long) fmt->exp_nan;
  if (!special_exponent)
    exponent -= fmt->exp_bias;
  else if (exponent == 0)
    exponent = 1 - fmt->exp_bias;

  double dto = 0.0;
  if (!special_exponent)
    {
      if (fmt->intbit == floatformat_intbit_no)
	dto = ldexp (1.0, exponent);
      else
	exponent++;
    }

  unsigned int mant_bits_left = fmt->man_len;
  unsigned int mant_off = fmt->man_start;
  while (mant_bits_left > 0)
    {
      unsigned int mant_bits = mant_bits_left < 32 ? mant_bits_left : 32;
      unsigned long mant
	= get_field (ufrom, order, fmt->totalsize, mant_off, mant_bits);
      dto += ldexp ((double) mant, exponent - mant_bits);
      exponent -= mant_bits;
      mant_off += mant_bits;
      mant_bits_left -= mant_bits;
    }

  if (get_field (ufrom, order, fmt->totalsize, fmt->sign_start, 1))
    dto = -dto;
  *to = dto;
}

void
floatformat_from_doublest (const struct floatformat *fmt, const double *from,
			   void *to)
{
  kez_assert (fmt != NULL);
  kez_byte newto[FLOATFORMAT_LARGEST_BYTES];
  kez_byte *uto = (kez_byte *) to;
  enum floatformat_byteorders order = fmt->byteorder;
  if (order != floatformat_little)
    order = floatformat_big;
  if (order != fmt->byteorder)
    uto = newto;

  double dfrom = *from;
  memset (uto, 0,
	  (fmt->totalsize + FLOATFORMAT_CHAR_BIT - 1) / FLOATFORMAT_CHAR_BIT);

  if (fmt->split_half != nullptr)
    {
      /* The high half is the value rounded to double through a store, so
	 that no extra precision survives.  */
      volatile double dtop = dfrom;
      double dbot;
      if (dtop + dtop == dtop && dtop != 0.0)
	dbot = 0.0;
      else
	dbot = dfrom - dtop;
      double top = dtop;
      floatformat_from_doublest (fmt->split_half, &top, uto);
      floatformat_from_doublest (
	fmt->split_half, &dbot,
	uto + fmt->totalsize / FLOATFORMAT_CHAR_BIT / 2);
      goto finalize;
    }

  if (dfrom == 0)
    goto finalize;
  if (dfrom != dfrom)
    {
      put_field (uto, order, fmt->totalsize, fmt->exp_start, fmt->exp_len,
		 fmt->exp_nan);
      /* Any non-zero mantissa makes it a NaN rather than infinity.  */
      put_field (uto, order, fmt->totalsize, fmt->man_start, fmt->man_len, 1);
      goto finalize;
    }

  if (dfrom < 0)
    {
      put_field (uto, order, fmt->totalsize, fmt->sign_start, 1, 1);
      dfrom = -dfrom;
    }

  if (dfrom + dfrom == dfrom && dfrom != 0.0)
    {
      put_field (uto, order, fmt->totalsize, fmt->exp_start, fmt->exp_len,
		 fmt->exp_nan);
      put_field (uto, order, fmt->totalsize, fmt->man_start, fmt->man_len, 0);
      goto finalize;
    }

  {
    int exponent;
    double mant = frexp (dfrom, &exponent);

    /* Round the mantissa to the bits the format keeps, to nearest as the
       program's own conversions do; dropping the bits beyond would turn
       0.1 into the float below it.  Rounding up may carry into the next
       power of two.  */
    int kept_bits = fmt->man_len + (fmt->intbit == floatformat_intbit_no);
    if (kept_bits < DBL_MANT_DIG && exponent + fmt->exp_bias > 1)
      {
	mant = ldexp (nearbyint (ldexp (mant, kept_bits)), -kept_bits);
	if (mant >= 1.0)
	  {
	    mant /= 2;
	    exponent++;
	  }
      }

    /* The exponent field would be E + bias - 1; a field of 0 holds no
       normal number.  */
    if (exponent + fmt->exp_bias <= 1)
      {
	/* Below the normal range.  A format whose mantissa is a plain
	   fraction keeps what its subnormal numbers can hold (the value
	   is 0.mantissa * 2^(1 - bias)); anything smaller, and every value
	   of a format that stores its integer bit, becomes zero keeping
	   the sign.  */
	put_field (uto, order, fmt->totalsize, fmt->exp_start, fmt->exp_len,
		   0);
	put_field (uto, order, fmt->totalsize, fmt->man_start, fmt->man_len,
		   0);
	if (fmt->intbit == floatformat_intbit_no)
	  {
	    /* Rounded to the last bit a subnormal number keeps; what rounds
	       up to 2^(1 - bias) is the smallest normal number.  */
	    double frac = ldexp (dfrom, fmt->exp_bias - 1);
	    if (fmt->man_len < DBL_MANT_DIG)
	      frac = ldexp (nearbyint (ldexp (frac, fmt->man_len)),
			    -(int) fmt->man_len);
	    if (frac >= 1.0)
	      {
		put_field (uto, order, fmt->totalsize, fmt->exp_start,
			   fmt->exp_len, 1);
		goto finalize;
	      }
	    unsigned int mant_bits_left = fmt->man_len;
	    unsigned int mant_off = fmt->man_start;
	    while (mant_bits_left > 0)
	      {
		unsigned int mant_bits
		  = mant_bits_left < 32 ? mant_bits_left : 32;
		frac *= 4294967296.0;
		unsigned long chunk = ((unsigned long) frac) & 0xffffffffUL;
		frac -= chunk;
		if (mant_bits < 32)
		  chunk >>= 32 - mant_bits;
		put_field (uto, order, fmt->totalsize, mant_off, mant_bits,
			   chunk);
		mant_off += mant_bits;
		mant_bits_left -= mant_bits;
	      }
	  }
	goto finalize;
      }
    if (exponent + fmt->exp_bias >= (1 << fmt->exp_len))
      {
	/* Too large: infinity.  */
	put_field (uto, order, fmt->totalsize, fmt->exp_start, fmt->exp_len,
		   fmt->exp_nan);
	put_field (uto, order, fmt->totalsize, fmt->man_start, fmt->man_len,
		   0);
	goto finalize;
      }

    put_field (uto, order, fmt->totalsize, fmt->exp_start, fmt->exp_len,
	       exponent + fmt->exp_bias - 1);

    unsigned int mant_bits_left = fmt->man_len;
    unsigned int mant_off = fmt->man_start;
    while (mant_bits_left > 0)
      {
	unsigned int mant_bits = mant_bits_left < 32 ? mant_bits_left : 32;
	mant *= 4294967296.0;
	unsigned long mant_long = ((unsigned long) mant) & 0xffffffffUL;
	mant -= mant_long;

	/* An implied integer bit is dropped from the first chunk.  */
	if (mant_bits_left == fmt->man_len
	    && fmt->intbit == floatformat_intbit_no)
	  {
	    mant_long <<= 1;
	    mant_long &= 0xffffffffUL;
	    if (mant_bits == 32)
	      mant_bits -= 1;
	  }
	if (mant_bits < 32)
	  mant_long >>= 32 - mant_bits;

	put_field (uto, order, fmt->totalsize, mant_off, mant_bits, mant_long);
	mant_off += mant_bits;
	mant_bits_left -= mant_bits;
      }
  }

finalize:
  if (order != fmt->byteorder)
    floatformat_normalize_byteorder (fmt, newto, to);
}

/* The format of TYPE, or null when the architecture has none.  */
static const struct floatformat *
floatformat_of_type_if_any (const struct type *type)
{
  kez_assert (TYPE_CODE (type) == TYPE_CODE_FLT);
  struct kezarch *arch = type_owner_arch (type);
  int order = kezarch_byte_order (arch) == BFD_ENDIAN_BIG ? 0 : 1;

  if (TYPE_SPECIFIC_KIND (type) == TYPE_SPECIFIC_FLOATFORMAT
      && TYPE_FLOATFORMAT (type) != nullptr)
    {
      const struct floatformat *fmt = TYPE_FLOATFORMAT (type)[order];
      if (fmt != nullptr)
	return fmt;
    }
  else
    {
      int bits = TYPE_LENGTH (type) * KEZ_TARGET_CHAR_BIT;
      const struct floatformat **pair = nullptr;
      if (bits == kezarch_half_bit (arch))
	pair = kezarch_half_format (arch);
      else if (bits == kezarch_float_bit (arch))
	pair = kezarch_float_format (arch);
      else if (bits == kezarch_double_bit (arch))
	pair = kezarch_double_format (arch);
      else if (bits == kezarch_long_double_bit (arch)
	       || (kezarch_long_double_format (arch) != nullptr
		   && kezarch_long_double_format (arch)[0] != nullptr
		   && bits
			== (int) kezarch_long_double_format (arch)[0]
			     ->totalsize))
	pair = kezarch_long_double_format (arch);
      if (pair != nullptr && pair[order] != nullptr)
	return pair[order];
    }
  return nullptr;
}

const struct floatformat *
floatformat_from_type (const struct type *type)
{
  const struct floatformat *fmt = floatformat_of_type_if_any (type);
  if (fmt != nullptr)
    return fmt;
  raise_error ("Unrecognized %d-bit floating-point type.",
	       (int) (TYPE_LENGTH (type) * KEZ_TARGET_CHAR_BIT));
}

double
typed_bytes_to_double (const kez_byte *bytes, struct type *type)
{
  double result;
  floatformat_to_doublest (floatformat_from_type (type), bytes, &result);
  return result;
}

void
double_to_typed_bytes (kez_byte *bytes, struct type *type, double value)
{
  const struct floatformat *fmt = floatformat_from_type (type);
  memset (bytes, 0, TYPE_LENGTH (type));
  floatformat_from_doublest (fmt, &value, bytes);
}

void
typed_float_convert (const kez_byte *from, struct type *from_type,
		     kez_byte *to, struct type *to_type)
{
  const struct floatformat *from_fmt = floatformat_of_type_if_any (from_type);
  const struct floatformat *to_fmt = floatformat_of_type_if_any (to_type);

  if (from_fmt == nullptr || to_fmt == nullptr)
    {
      emit_warning ("Can't convert floating-point number to desired type.");
      memset (to, 0, TYPE_LENGTH (to_type));
    }
  else if (from_fmt == to_fmt)
    {
      memset (to, 0, TYPE_LENGTH (to_type));
      memcpy (to, from,
	      std::min (TYPE_LENGTH (from_type), TYPE_LENGTH (to_type)));
    }
  else
    {
      double d;
      floatformat_to_doublest (from_fmt, from, &d);
      double_to_typed_bytes (to, to_type, d);
    }
}
