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

/* The effective kind: "unix" or "dos-based".  */
const char *target_file_system_kind (void);
/* The last component of PATH under the rules of KIND.  */
const char *target_path_basename (const char *kind, const char *path);

#endif
