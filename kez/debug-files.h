/* Finding separate debug information: by debug link, by build ID, in the
   mini debug information of .gnu_debugdata, and the split and alternate
   files that debug information names.  */
#ifndef KEZ_DEBUG_FILES_H
#define KEZ_DEBUG_FILES_H

#include "defs.h"
#include "kez_bfd.h"

struct objfile;

/* Whether NAME, read from a file, is a plain file name: not empty, no
   directory part, not "." or "..".  */
int debug_file_name_is_bare (const char *name);

/* DIR/NAME opened read-only as an object-file BFD (referenced), when NAME
   is a plain file name and the path is a regular file that is not reached
   through a final symbolic link; null otherwise.  */
struct bfd *debug_file_open_bare (const char *dir, const char *name);

/* Whether ABFD has the build ID of LENGTH BYTES (with a warning when not).  */
bool bfd_build_id_matches (struct bfd *abfd, size_t length,
			   const kez_byte *bytes);

/* The referenced debug file of the build ID under the debug-file
   directories, or null.  */
struct bfd *debug_bfd_for_build_id (size_t length, const kez_byte *bytes);

#endif
