/* Command-line completion.  The words of the current language that it
   scans are in language.h.  */
#ifndef KEZ_COMPLETER_H
#define KEZ_COMPLETER_H

#include "defs.h"
#include "language.h"

struct cmd_list_element;

/* What a completion is for.  */
enum completion_purpose
{
  complete_word_break_only = 0,
  complete_candidates = 1,
  complete_help = 2,
};

/* Install the completion functions and word-break characters in the line
   editor.  */
void completion_set_up_line_editor (void);

/* Completions of TEXT (the word being completed) in the first POINT
   characters of LINE_BUFFER.  A null-ended vector of new strings, or null.  */
char **completion_for_line (const char *text, const char *line_buffer,
			    int point, enum completion_purpose purpose);
char **complete_line_text (const char *text, const char *line, int point);

/* The line editor's word-break hook.  */
char *kez_completion_word_break_characters (void);

/* "complete": list the completions of the rest of the line ARG as a
   command.  */
void complete_command_run (char *arg, int);
/* Whether C is the "complete" command, whose argument keeps its trailing
   blanks.  */
int cmd_is_complete (struct cmd_list_element *c);

char **no_completer (struct cmd_list_element *c, const char *text,
		     const char *word);
/* Completes a field of the expression's value when TEXT ends in one,
   otherwise a location (the commands below the top level register it
   through top_level->expression_completer).  */
char **expression_completer (struct cmd_list_element *c, const char *text,
			     const char *word);

#endif
