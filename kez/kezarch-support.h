/* What the architecture vector calls of the modules that support it: the
   completion of a request.  The vector sits below those modules, so they
   define these functions (arch-utils.cc) and this header declares them,
   for the vector and for every other caller.  */
#ifndef KEZ_KEZARCH_SUPPORT_H
#define KEZ_KEZARCH_SUPPORT_H

#include "defs.h"
#include "kezarch.h"

/* Complete INFO from the user's choices, the executable and the target
   description (arch-utils.cc).  */
void kezarch_info_fill (struct kezarch_info *info);

#endif
