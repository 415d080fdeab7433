/* The completers that commands of every layer register, and stepping over
   quoted words.  completer.cc defines them; completer.h declares the rest
   of completion.  */
#ifndef KEZ_COMPLETER_ACCESS_H
#define KEZ_COMPLETER_ACCESS_H

#include "defs.h"

struct cmd_list_element;

/* Argument completers.  */
char **expression_completer (struct cmd_list_element *c, const char *text,
			     const char *word);
char **signal_name_completer (struct cmd_list_element *c, const char *text,
			      const char *word);

/* The end of the word at TEXT, stepping over quoted parts.  */
const char *skip_quoted_word (const char *text);

#endif
