/* Target integers held in bytes.  */
#include "target-bytes.h"
#include "utils.h"

static void
check_integer_length (int len)
{
  if (len > (int) sizeof (ULONGEST))
    raise_error ("That operation is not available on integers of more "
		 "than %d bytes.",
		 (int) sizeof (ULONGEST));
}

ULONGEST
bytes_to_unsigned (const kez_byte *bytes, int len, enum bfd_endian byte_order)
{
  check_integer_length (len);
  ULONGEST retval = 0;
  if (byte_order == BFD_ENDIAN_BIG)
    for (int i = 0; i < len; i++)
      retval = (retval << 8) | bytes[i];
  else
    for (int i = len - 1; i >= 0; i--)
      retval = (retval << 8) | bytes[i];
  return retval;
}

LONGEST
bytes_to_signed (const kez_byte *bytes, int len, enum bfd_endian byte_order)
{
  check_integer_length (len);
  if (len == 0)
    return 0;
  const kez_byte *msb = byte_order == BFD_ENDIAN_BIG ? bytes : bytes + len - 1;
  LONGEST retval = ((LONGEST) *msb ^ 0x80) - 0x80;
  if (byte_order == BFD_ENDIAN_BIG)
    for (int i = 1; i < len; i++)
      retval = (LONGEST) (((ULONGEST) retval << 8) | bytes[i]);
  else
    for (int i = len - 2; i >= 0; i--)
      retval = (LONGEST) (((ULONGEST) retval << 8) | bytes[i]);
  return retval;
}

int
bytes_to_long_unsigned (const kez_byte *bytes, int len,
			enum bfd_endian byte_order, ULONGEST *pval)
{
  const kez_byte *first = bytes;
  const kez_byte *last = bytes + len - 1;
  /* Drop zero bytes at the most significant end while too long.  */
  if (byte_order == BFD_ENDIAN_BIG)
    while (last - first + 1 > (int) sizeof (ULONGEST) && *first == 0)
      first++;
  else
    while (last - first + 1 > (int) sizeof (ULONGEST) && *last == 0)
      last--;
  if (last - first + 1 <= (int) sizeof (ULONGEST)
      && last - first + 1 == (int) sizeof (ULONGEST))
    {
      *pval = bytes_to_unsigned (first, sizeof (ULONGEST), byte_order);
      return 1;
    }
  return 0;
}

int
bytes_to_unsigned_if_fits (const kez_byte *bytes, int len,
			   enum bfd_endian byte_order, ULONGEST *pval)
{
  if (len <= (int) sizeof (ULONGEST))
    {
      *pval = bytes_to_unsigned (bytes, len, byte_order);
      return 1;
    }
  return bytes_to_long_unsigned (bytes, len, byte_order, pval);
}

void
unsigned_to_bytes (kez_byte *bytes, int len, enum bfd_endian byte_order,
		   ULONGEST val)
{
  if (byte_order == BFD_ENDIAN_BIG)
    for (int i = len - 1; i >= 0; i--)
      {
	bytes[i] = val & 0xff;
	val = (sizeof (val) > 1 && val != 0) ? val >> 8 : 0;
      }
  else
    for (int i = 0; i < len; i++)
      {
	bytes[i] = val & 0xff;
	val = val >> 8;
      }
}

void
signed_to_bytes (kez_byte *bytes, int len, enum bfd_endian byte_order,
		 LONGEST val)
{
  /* Bytes past the 64 bits repeat the sign.  */
  for (int n = 0; n < len; n++)
    {
      int i = byte_order == BFD_ENDIAN_BIG ? len - 1 - n : n;
      bytes[i] = n < (int) sizeof (val) ? (kez_byte) (val >> (8 * n))
					: (val < 0 ? 0xff : 0);
    }
}
