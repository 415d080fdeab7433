/* Terminal ownership and interactive mode.  */
#ifndef KEZ_TERMINAL_H
#define KEZ_TERMINAL_H

#include "defs.h"

/* Job control is not available on this host's console model; the terminal
   operations take the branches for a system without it.  */
int job_control_available (void);
/* Whether the debugger's standard input is a terminal it may use (the
   "interactive-mode" setting, or what standard input is).  */
int debugger_has_terminal (void);
/* Start-up: the serial device over standard input.  */
void stdin_serial_init (void);

/* The terminal operations of the native target.  */
void terminal_init_noop (void);
void inferior_terminal_init (void);
void inferior_terminal_restore (void);
void terminal_debugger_take (void);
void terminal_debugger_take_for_output (void);
void our_terminal_state_save (void);
void terminal_info_print (const char *args, int from_tty);

/* Whether a question reaches the user: not in batch mode, and the
   commands come from the terminal or, with no command file read, from
   no user-defined command; otherwise it takes its default answer.  */
int input_is_interactive (void);

#endif
