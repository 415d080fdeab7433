/* The byte order of a type, and target integers held in bytes
   (target-bytes.h).  */
#ifndef KEZ_BYTE_ORDER_H
#define KEZ_BYTE_ORDER_H

#include "defs.h"
#include "kez_bfd.h"
#include "target-bytes.h"

/* The byte order of the architecture that owns TYPE; little-endian for a
   type that no architecture owns.  */
enum bfd_endian type_byte_order (struct type *type);

#endif
