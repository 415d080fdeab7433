/* Start-up and the command-line options.  */
#ifndef KEZ_MAIN_H
#define KEZ_MAIN_H

#include "defs.h"

struct startup_args
{
  int argc;
  char **argv;
  const char *interpreter_name;
};

extern char *program_path;
extern int data_directory_given;
extern char *python_library_directory;
extern char *interpreter_name;

/* Set by a module initialiser that needs a last step once every command
   exists.  */
extern void (*late_ui_hook) (const char *program_path);

int debugger_run (struct startup_args *args);
void command_loop_entry (void);
int command_call_guarded (void (*function) (char *, int), char *text,
			  int from_tty);
int command_call_guarded_const (void (*function) (const char *, int),
				const char *text, int from_tty);
void init_files_locate (const char **system_file, const char **home_file,
			const char **local_file);
void data_directory_set (const char *path);
char *install_dir_relocate (const char *configured, int relocatable);
const char *program_path_get (void);
void debugger_init (const char *program_path);

/* Configured directories (build settings).  The separate debug-file
   directory, KEZ_CONFIGURED_DEBUG_DIRECTORY, comes from the build's
   configuration (KEZ_DEBUG_DIRECTORY).  */
#define KEZ_CONFIGURED_BINDIR "/usr/local/bin"
#define KEZ_CONFIGURED_SYSROOT ""
#define KEZ_CONFIGURED_DATA_DIRECTORY "/usr/local/share/kez"
#define KEZ_CONFIGURED_JIT_READER_DIRECTORY "/usr/local/lib/kez"
#define KEZ_CONFIGURED_PYTHON_HOME "/usr"

#endif
