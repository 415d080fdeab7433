/* Asynchronous console input and interrupts.  */
#ifndef KEZ_CONSOLE_INPUT_H
#define KEZ_CONSOLE_INPUT_H

#include "defs.h"

/* Set while an execution command runs in the foreground.  */
extern int foreground_execution;

/* The handler that receives each complete console line.  */
extern void (*input_handler) (char *line);

void stdin_async_enable (void);
void stdin_async_disable (void);
void prompt_display (const char *new_prompt);
void async_annotation_suffix_set (const char *suffix);
/* Switch the console's line handler between the line editor and plain
   reads.  */
void line_handler_update (int editing);
void async_signals_init (void);
void readline_setup (void);
void readline_teardown (void);

#endif
