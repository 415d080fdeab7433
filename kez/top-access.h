/* What the layers below the top level ask of it: executing and reading
   command lines, the command and annotation state, and the time spent
   waiting for the user.  top.cc defines them; top.h declares the rest of
   the top level.  */
#ifndef KEZ_TOP_ACCESS_H
#define KEZ_TOP_ACCESS_H

#include "defs.h"

extern int server_command_active;
extern int annotation_level;
extern int exec_done_display;

/* Set while an execution command runs in the foreground (console-input.cc
   defines it).  */
extern int foreground_execution;

/* Time spent waiting for the user, in microseconds.  */
extern int64_t prompt_wait_time;

/* Execute one command line.  A null line does nothing but its cleanups.
   LINE may be modified.  */
void run_command_line (char *line, int from_tty);

/* Read a complete line synchronously; null at end of input.  The line
   is the reader's own buffer, valid until the next read: callers copy it
   and never free it.  */
char *command_line_read (const char *prompt, int repeat,
			 const char *annotation_suffix);
char *kez_readline_wrapper (const char *prompt);

/* "dont-repeat".  */
void dont_repeat_cmd (char *args, int from_tty);

#endif
