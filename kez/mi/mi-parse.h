/* Machine-interface input: parsing a command line, the commands' option
   reader and the shared argument routines.  */
#ifndef KEZ_MI_MI_PARSE_H
#define KEZ_MI_MI_PARSE_H

#include "defs.h"
#include <sys/time.h>

struct mi_command_entry;

/* Elapsed-time samples of the timing suffix.  */
struct mi_time_sample
{
  struct timeval wallclock;
  struct timeval utime;
  struct timeval stime;
};

enum mi_command_kind
{
  MI_COMMAND = 0,
  CLI_COMMAND = 1,
};

struct mi_parsed_command
{
  enum mi_command_kind kind;
  char *command;
  char *token;
  const struct mi_command_entry *entry;
  struct mi_time_sample *start_time;
  char *args;
  char **argv;
  int argc;
  int all;
  int thread_group;
  int thread;
  int frame;
  int language;
};

/* Parse LINE; TOKEN_OUT receives the token as soon as it is read (owned by
   the caller afterwards when parsing fails).  */
struct mi_parsed_command *mi_parse_line (const char *line, char **token_out);
void mi_parsed_command_free (struct mi_parsed_command *command);

struct mi_option
{
  const char *name;
  int index;
  int takes_argument;
};

int mi_getopt_long (const char *prefix, int argc, char **argv,
		    const struct mi_option *options, int *index_inout,
		    char **argument_out, int reject_unknown);
int mi_getopt_strict (const char *prefix, int argc, char **argv,
		      const struct mi_option *options, int *index_inout,
		      char **argument_out);
int mi_getopt_lenient (const char *prefix, int argc, char **argv,
		       const struct mi_option *options, int *index_inout,
		       char **argument_out);

enum print_values
{
  PRINT_NO_VALUES = 0,
  PRINT_ALL_VALUES = 1,
  PRINT_SIMPLE_VALUES = 2,
};

enum print_values mi_parse_print_values_arg (const char *text);
int mi_check_no_args (const char *prefix, int argc, char **argv);

#endif
