/* LEB128 numbers: the one decoder of the debugger and the remote stub.
   Every read is bounded by the end of its buffer.  */
#ifndef KEZ_COMMON_LEB128_H
#define KEZ_COMMON_LEB128_H

#include "common-types.h"

/* Decode the number at BUF, reading no byte at or past END.  Return the
   position after the number, or null when END comes before its last byte
   (*R is then unchanged).  Bits past the 64th are dropped; the signed form
   sign-extends from bit 6 of the last byte.  */
const kez_byte *leb128_decode_unsigned (const kez_byte *buf,
					const kez_byte *end, ULONGEST *r);
const kez_byte *leb128_decode_signed (const kez_byte *buf, const kez_byte *end,
				      LONGEST *r);

#endif
