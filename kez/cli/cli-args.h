/* Picking command arguments apart: blanks, words, option words, numbers
   and lists of numbers with ranges.  */
#ifndef KEZ_CLI_CLI_ARGS_H
#define KEZ_CLI_CLI_ARGS_H

#include "defs.h"

/* The cursor of a walk over a number list such as "1 3-5 8".  */
struct number_range_state
{
  /* 1 once the text is used up.  */
  int finished;
  /* Where the next item starts.  */
  const char *cursor;
  /* The value returned last.  */
  int last_value;
  /* Upper bound of the range being walked.  */
  int range_end;
  /* Where the text continues after the range.  */
  const char *after_range;
  /* 1 while the values of a range are being handed out.  */
  int in_range;
};

char *skip_blanks (char *text);
const char *skip_blanks_const (const char *text);
char *skip_word (char *text);
const char *skip_word_const (const char *text);
/* Move END back over white space, never before START.  */
const char *trailing_space_skip_back (const char *start, const char *end);

/* The next word after *CURSOR as a new string (null when nothing is
   left); *CURSOR moves past it.  */
char *arg_extract_next (const char **cursor);
char *take_word_arg (char **cursor);

/* Whether *CURSOR starts with the first LENGTH characters of WORD followed
   by white space or the end; if so *CURSOR moves past them.  */
int match_option_word (const char **cursor, const char *word, int length);

/* The number that the text at *CURSOR, "$" and a history reference or a
   convenience variable's name, stands for, with *CURSOR moved past it
   (valhistory.cc, the value history).  */
int dollar_number_parse (const char **cursor);

/* One number: a literal, a value-history reference or a convenience
   variable.  0 for anything else.  */
int parse_number_with_trailer (const char **cursor, int trailer);
int parse_number_arg (const char **cursor);

void start_number_range (struct number_range_state *state, const char *text);
int next_number_in_range (struct number_range_state *state);

/* Whether LIST (absent or empty: every number) names NUMBER.  */
int list_contains_number (const char *list, int number);

#endif
