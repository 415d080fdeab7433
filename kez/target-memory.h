/* Writing blocks of memory that may lie in flash.  */
#ifndef KEZ_TARGET_MEMORY_H
#define KEZ_TARGET_MEMORY_H

#include "defs.h"
#include "target.h"

#include <vector>

/* One block to write: [BEGIN, END) from DATA; BATON goes to the
   progress callback.  */
struct memory_write_request
{
  ULONGEST begin;
  ULONGEST end;
  const kez_byte *data;
  void *baton;
};

enum flash_preserve_mode
{
  flash_discard,
  flash_preserve,
};

/* Write REQUESTS, erasing the flash blocks they touch first; with
   flash_preserve, the parts of those blocks that no request writes are
   read and written back.  0 on success, else the failed read's code or
   -1.  */
int target_write_memory_blocks (
  const std::vector<struct memory_write_request> &requests,
  enum flash_preserve_mode preserve_flash_p,
  target_write_progress_ftype *progress_cb);

#endif
