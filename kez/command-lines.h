/* Command lines of scripts with their control blocks: reading, copying
   and printing them, and command files.  command-lines.cc defines the
   records' building, copying, freeing and printing and the reading of a
   list of them from any source of lines, cli/cli-script.cc the reading
   from the user and the command files; command-execute.h runs them.  The
   breakpoint and tracepoint command lists, the extension languages and
   the top level use them.  */
#ifndef KEZ_COMMAND_LINES_H
#define KEZ_COMMAND_LINES_H

#include "defs.h"

/* The kinds of a command_line; also the outcome of reading or executing a
   block (control_simple: success; loop_break and loop_continue: a request
   to the enclosing loop; control_invalid: failure).  */
enum command_control_type
{
  control_simple = 0,
  control_loop_break = 1,
  control_loop_continue = 2,
  control_while = 3,
  control_if = 4,
  control_commands = 5,
  control_python = 6,
  control_quillon = 7,
  control_while_stepping = 8,
  control_invalid = 9,
};

/* One line of a command script with its nested bodies.  */
struct command_line
{
  struct command_line *next;
  /* A simple line, a control line's condition or argument; null for loop
     control.  */
  char *text;
  unsigned int kind;
  /* 0 for simple lines and loop control, 1 for blocks, 2 for an "if" with
     "else".  */
  int body_count;
  struct command_line **bodies;
};

/* The class of a line read for a script.  */
enum misc_command_type
{
  line_ok = 0,
  line_end = 1,
  line_else = 2,
  line_nop = 3,
};

/* Returns the next line of a script (borrowed), or null at the end.  */
typedef char *script_line_reader_ftype (void);
/* Checks a line before it is accepted; raises to refuse it.  */
typedef void script_line_validator_ftype (const char *text, void *context);

/* How deep the block being read is nested; drives the prompt indentation
   of the lines read from the user.  */
extern int control_read_depth;

struct command_line *build_command_line (enum command_control_type kind,
					 const char *args);

enum misc_command_type
classify_script_line (const char *line, struct command_line **command,
		      int parse_commands,
		      script_line_validator_ftype *validator, void *context);
enum command_control_type
read_control_body (script_line_reader_ftype *reader,
		   struct command_line *current_cmd,
		   script_line_validator_ftype *validator, void *context);
struct command_line *
command_lines_read_from (script_line_reader_ftype *reader, int parse_commands,
			 script_line_validator_ftype *validator,
			 void *context);
struct command_line *
command_lines_read (const char *prompt, int from_tty, int parse_commands,
		    script_line_validator_ftype *validator, void *context);
struct command_line *control_command_build (enum command_control_type kind,
					    const char *arg);

void print_command_block (struct ui_out *uiout, struct command_line *cmd,
			  unsigned int depth);

void command_lines_free (struct command_line **lptr);
struct cleanup *cleanup_push_free_command_lines (struct command_line **arg);
struct command_line *command_lines_copy (struct command_line *cmds);

/* Advance the line number of the command file being read.  */
void command_file_line_advance (void);

/* Run the commands of the open command file STREAM, named FILE in error
   messages.  */
void command_file_run (FILE *stream, const char *file);

/* Read and execute the commands of FILE ("source" without options).  */
void script_file_source (const char *file, int from_tty);

#endif
