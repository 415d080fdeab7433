/* Stand-ins for the value services until that module is part of the
   build.  Each is a weak definition
   (KEZ_FALLBACK) that the real one replaces at link time.  */

#include "defs.h"
#include "utils.h"
#include "fallbacks/fallback.h"

#include "value.h"

#include <climits>

/* ------------------------------------------------------------------ */
/* Values (value.h).  */

KEZ_FALLBACK int
long_to_int_checked (LONGEST num)
{
  if (num < INT_MIN || num > INT_MAX)
    raise_error ("Value out of range.");
  return (int) num;
}
