/* The files of the remote stub's side that the symbol tables open: names
   starting with "remote:".  remote-files.cc tells such a name and
   remote-file.cc opens the file; remote.h declares the rest of the remote
   protocol.  */
#ifndef KEZ_REMOTE_FILES_H
#define KEZ_REMOTE_FILES_H

#include "defs.h"

struct bfd;

/* Whether NAME starts with "remote:".  */
int remote_filename_p (const char *name);
/* Open such a file on the stub's side as a BFD, or null.  */
struct bfd *open_remote_bfd (const char *name, const char *target);

#endif
