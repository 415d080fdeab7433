/* Target integers held in bytes.  */
#ifndef KEZ_TARGET_BYTES_H
#define KEZ_TARGET_BYTES_H

#include "defs.h"
#include "kez_bfd.h"

/* Integers of 1 to 8 bytes in BYTE_ORDER.  A length above 8 raises "That
   operation is not available on integers of more than 8 bytes.".  */
LONGEST bytes_to_signed (const kez_byte *bytes, int len,
			 enum bfd_endian byte_order);
ULONGEST bytes_to_unsigned (const kez_byte *bytes, int len,
			    enum bfd_endian byte_order);
/* Non-zero and the number in *PVAL when every byte beyond the low 8 is
   zero.  */
int bytes_to_unsigned_if_fits (const kez_byte *bytes, int len,
			       enum bfd_endian byte_order, ULONGEST *pval);
int bytes_to_long_unsigned (const kez_byte *bytes, int len,
			    enum bfd_endian byte_order, ULONGEST *pval);
/* Store the low LEN bytes of VAL in BYTE_ORDER.  */
void signed_to_bytes (kez_byte *bytes, int len, enum bfd_endian byte_order,
		      LONGEST val);
void unsigned_to_bytes (kez_byte *bytes, int len, enum bfd_endian byte_order,
			ULONGEST val);

#endif
