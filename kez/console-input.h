/* Asynchronous console input and interrupts.  */
#ifndef KEZ_CONSOLE_INPUT_H
#define KEZ_CONSOLE_INPUT_H

#include "defs.h"
#include "top-access.h"
#include "quit.h"

/* The handler that receives each complete console line (ownership of the
   text passes to it; null means end of input).  */
extern void (*input_handler) (char *line);
/* What the standard-input handler calls when input is ready.  */
extern void (*input_reader) (void *client_data);

void readline_setup (void);
void readline_teardown (void);
void prompt_display (const char *new_prompt);
void stdin_async_disable (void);
void async_signals_init (void);
/* From now on a termination signal (SIGTERM, SIGHUP unless ignored) ends
   the process at once, as it would a program that does not handle it: the
   exit is at its last step.  */
void termination_signals_default (void);
void async_annotation_suffix_set (const char *suffix);
/* The set hook of "editing": switch between the line editor and plain
   reads.  */
void line_handler_update (int editing);

void console_line_assemble (char *line);
void console_line_execute (char *line);
char *top_level_prompt_compose (void);

/* Install and remove the line editor's callback handler, keeping C++
   exceptions from crossing its frames.  */
void line_editor_handler_install (const char *prompt);
void line_editor_handler_remove (void);

#endif
