/* Full process record and replay: the interface the architectures'
   process-record functions log through, and what run control asks.  */
#ifndef KEZ_RECORD_FULL_H
#define KEZ_RECORD_FULL_H

#include "defs.h"

/* "set record full memory-query".  */
extern int record_full_memory_query;

/* Log the old value of register REGNUM of REGCACHE; 0.  */
int record_full_log_register (struct regcache *regcache, int regnum);
/* Log the old contents of [ADDR, ADDR + LEN); 0, or -1 when they cannot
   be read.  */
int record_full_log_memory (CORE_ADDR addr, int len);
/* End the instruction being logged; 0.  */
int record_full_log_end (void);

/* Whether the record target on the stack is record-full or
   record-core.  */
int record_full_is_used (void);
/* Set the flag that keeps the debugger's own moves and writes out of the
   log; the clean-up restores its previous value.  */
struct cleanup *record_full_operation_disable_set (void);

#endif
