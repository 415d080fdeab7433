/* Objects served through "qXfer:".  The table is filled as objects are
   served.  */
#include "xfer.h"

#include <cstring>

namespace {

const xfer_object xfer_objects[] = {
  { nullptr, nullptr }
};

} // namespace

const xfer_object *
find_xfer_object (const char *name)
{
  for (const xfer_object *o = xfer_objects; o->name != nullptr; o++)
    if (strcmp (o->name, name) == 0)
      return o;
  return nullptr;
}
