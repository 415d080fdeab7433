/* Command-line completion.  */
#ifndef KEZ_COMPLETER_H
#define KEZ_COMPLETER_H

#include "defs.h"

/* Install the completion functions and word-break characters in the line
   editor.  */
void completion_set_up_line_editor (void);
/* Completions of WORD in the whole LINE.  */
char **complete_line_text (const char *word, const char *line, int length);

#endif
