/* LEB128 numbers.  */
#include "leb128.h"

/* The common part: the raw bits of the number at BUF and its position
   after it, or null.  */
static const kez_byte *
leb128_decode (const kez_byte *buf, const kez_byte *end, bool is_signed,
	       ULONGEST *r)
{
  ULONGEST result = 0;
  unsigned int shift = 0;
  const kez_byte *p = buf;
  while (p < end)
    {
      kez_byte byte = *p++;
      if (shift < 64)
	result |= ((ULONGEST) (byte & 0x7f)) << shift;
      shift += 7;
      if ((byte & 0x80) == 0)
	{
	  if (is_signed && shift < 64 && (byte & 0x40) != 0)
	    result |= ~(ULONGEST) 0 << shift;
	  *r = result;
	  return p;
	}
    }
  return nullptr;
}

const kez_byte *
leb128_decode_unsigned (const kez_byte *buf, const kez_byte *end, ULONGEST *r)
{
  return leb128_decode (buf, end, false, r);
}

const kez_byte *
leb128_decode_signed (const kez_byte *buf, const kez_byte *end, LONGEST *r)
{
  ULONGEST bits;
  const kez_byte *after = leb128_decode (buf, end, true, &bits);
  if (after != nullptr)
    *r = (LONGEST) bits;
  return after;
}
