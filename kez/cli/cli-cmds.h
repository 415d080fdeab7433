/* The command language's own commands.  Its settings of the remote
   protocol are in front-end-access.h; start-up and the top level reach
   its commands through the hooks of main.h and top.h that it installs.  */
#ifndef KEZ_CLI_CLI_CMDS_H
#define KEZ_CLI_CLI_CMDS_H

#include "defs.h"
#include "front-end-access.h"

struct cmd_list_element;

/* Whether C is the "complete" command.  */
int is_complete_command_path (const char *text);
/* "quit" and "cd".  */
void quit_cmd (char *args, int from_tty);
void directory_change_cmd (char *args, int from_tty);
/* Registers the commands that need every module in place.  */
void cli_commands_init (void);

/* Open the script NAME (after tilde expansion), from the current
   directory or along the source path; with SEARCH_PATH the path is
   searched even for a name with directories.  Returns 1 with the stream
   and the full path (a new string), or 0 with errno set.  */
int script_find_and_open (const char *name, int search_path, FILE **streamp,
			  char **full_pathp);
/* Open and run the script FILE.  */
void source_script_from_stream (const char *file, int from_tty,
				int search_path);
/* The first N words of ARGV joined by single blanks, as a new string.  */
char *argv_to_dyn_string (char **argv, int n);

/* Print "Dump of assembler code ...", the instructions from LOW to HIGH
   with disassembly_print's FLAGS, and "End of assembler dump."; NAME (the
   function's name, or null for an address range) chooses the heading.
   Shows the text user interface's disassembly window instead when it is
   visible.  */
void print_disassembly_range (struct kezarch *arch, const char *name,
			      CORE_ADDR low, CORE_ADDR high, int flags);

#endif
