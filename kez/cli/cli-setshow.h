/* Parsing and printing set/show values.  */
#ifndef KEZ_CLI_CLI_SETSHOW_H
#define KEZ_CLI_CLI_SETSHOW_H

#include "defs.h"

void do_set_command (char *arg, int from_tty, struct cmd_list_element *c);
void do_show_command (char *args, int from_tty, struct cmd_list_element *c);
void print_show_list (struct cmd_list_element *list, int from_tty,
		      const char *prefix);
void show_value_default (struct ui_file *stream, int from_tty,
			 struct cmd_list_element *c, const char *value);
int parse_boolean_word (const char *text);
int is_unlimited_word (const char *text);

/* The value of the expression EXP as an integer (eval.cc, the expression
   evaluator), for the integer settings and the commands: EXP is parsed
   and evaluated as parse_and_eval does.  Raises as parse_and_eval, and
   when the value does not convert to an integer.  */
LONGEST eval_string_to_long (const char *exp);

#endif
