/* Terminal ownership and interactive mode.  */
#ifndef KEZ_TERMINAL_H
#define KEZ_TERMINAL_H

#include "defs.h"

/* Whether the debugger runs with job control (it does on this host once the
   terminal module has set up the process group).  */
int job_control_available (void);
/* Whether the debugger's standard input is a terminal it may use.  */
int debugger_has_terminal (void);
/* Start-up: set up the serial handle over standard input.  */
void stdin_serial_init (void);

#endif
