/* Start-up and the command-line options.  */
#ifndef KEZ_MAIN_H
#define KEZ_MAIN_H

#include "defs.h"
#include "top.h"

struct startup_args
{
  int argc;
  char **argv;
  const char *interpreter_name;
};

int debugger_run (struct startup_args *args);
void command_loop_entry (void);
int command_call_guarded (void (*function) (char *, int), char *text,
			  int from_tty);
int command_call_guarded_const (void (*function) (const char *, int),
				const char *text, int from_tty);
void init_files_locate (const char **system_file, const char **home_file,
			const char **local_file);
void debugger_init (const char *program_path);

#endif
