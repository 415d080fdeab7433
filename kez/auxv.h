/* The program's auxiliary vector.  The architectures search it through
   target_stack_ops->auxv_search (current-target.h).  */
#ifndef KEZ_AUXV_H
#define KEZ_AUXV_H

#include "defs.h"
#include "current-target.h"

struct target_vector;
struct ui_file;

/* One entry at *READPTR (below ENDPTR) into *TYPEP and *VALP, through the
   architecture's parser or the target stack's: 1 for an entry, 0 at the
   end, -1 for a short entry.  */
int target_auxv_parse (struct target_vector *ops, kez_byte **readptr,
		       kez_byte *endptr, CORE_ADDR *typep, CORE_ADDR *valp);

/* Print the vector of the current inferior, read through OPS, on STREAM:
   the number of entries, or the read result when it is not positive.  */
int fprint_target_auxv (struct ui_file *stream, struct target_vector *ops);

/* The value of the entry of type MATCH in the current inferior's vector,
   read through OPS, into *VALP: 1 when found, 0 when absent, -1 when the
   vector cannot be read.  */
int target_auxv_search (struct target_vector *ops, CORE_ADDR match,
			CORE_ADDR *valp);

#endif
