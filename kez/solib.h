/* Shared-library operations of an architecture.  */
#ifndef KEZ_SOLIB_H
#define KEZ_SOLIB_H

#include "defs.h"

struct target_so_ops;

/* The operations that take the library list from the target's
   library-list document.  */
extern const struct target_so_ops solib_target_ops;

/* Select the shared-library operations of ARCH.  */
void solib_ops_set (struct kezarch *arch, const struct target_so_ops *ops);

#endif
