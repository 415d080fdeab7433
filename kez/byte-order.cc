/* The byte order of a type.  */
#include "byte-order.h"
#include "kezarch.h"
#include "keztypes.h"

enum bfd_endian
type_byte_order (struct type *type)
{
  struct kezarch *arch = type_owner_arch (type);
  return arch != nullptr ? kezarch_byte_order (arch) : BFD_ENDIAN_LITTLE;
}
