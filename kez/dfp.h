/* Decimal floating point.  */
#ifndef KEZ_DFP_H
#define KEZ_DFP_H

#include "defs.h"
#include "kez_bfd.h"

/* Convert TEXT into the decimal format of LEN (4, 8 or 16) bytes.  */
int decimal_from_text (kez_byte *decbytes, int len,
		       enum bfd_endian byte_order, const char *text);
/* Whether the decimal number held in DECBYTES is zero.  */
int decimal_is_zero_value (const kez_byte *decbytes, int len,
			   enum bfd_endian byte_order);

#endif
