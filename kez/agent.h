/* The in-process agent: the addresses of its symbols in the program.  */
#ifndef KEZ_AGENT_H
#define KEZ_AGENT_H

#include "defs.h"

extern CORE_ADDR agent_helper_thread_id_address;
extern CORE_ADDR agent_cmd_buf_address;
extern CORE_ADDR agent_capability_address;

/* Look the agent's symbols up in OBJFILE: 0 when all are found, -1
   otherwise.  */
int agent_symbols_lookup (struct objfile *objfile);
int agent_is_loaded (void);
void agent_capabilities_forget (void);

#endif
