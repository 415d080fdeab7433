/* Target file-system kind, signal numbering and close-on-exec files.  */
#ifndef KEZ_FILESYSTEM_KIND_H
#define KEZ_FILESYSTEM_KIND_H

#include "defs.h"
#include "common/filestuff.h"
#include "common/signals.h"

extern const char file_system_kind_auto[];
extern const char file_system_kind_unix[];
extern const char file_system_kind_dos_based[];

/* The text of "set target-file-system-kind".  */
extern const char *target_file_system_kind_setting;

/* The start-up phase that makes the shared helpers of common/ report
   their errors, internal errors and warnings through the debugger's own
   (before it, they print to the standard error and abort).  */
void common_hooks_install (void);

/* The effective kind: "unix" or "dos-based".  */
const char *target_file_system_kind (void);
/* The last component of PATH under the rules of KIND.  */
const char *target_path_basename (const char *kind, const char *path);

#endif
