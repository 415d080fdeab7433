/* Start-up and the command-line options.  */
#ifndef KEZ_MAIN_H
#define KEZ_MAIN_H

#include "defs.h"
#include "top-access.h"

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
const char *program_path_get (void);
void debugger_init (const char *program_path);

/* The directory CONFIGURED, moved along with the executable when
   RELOCATABLE and the program's own path is known, canonical, in a new
   string the caller frees with mem_free.  */
char *install_dir_relocate (const char *configured, int relocatable);

struct cmd_list_element;

/* What the start-up and the top level ask of the command-line interface
   above them: one table that the interface installs in its module
   initialiser (cli_front_end_ops_install, cli/cli-cmds.h).  */
struct cli_front_end_ops
{
  /* The command language's "quit" and "cd" and the registration of its
     commands that need every module in place (cli/cli-cmds.cc's quit_cmd,
     directory_change_cmd and cli_commands_init), and whether C is its
     "complete" command (cmd_is_complete).  */
  void (*cli_commands_init) (void);
  void (*quit_cmd) (char *args, int from_tty);
  void (*directory_change_cmd) (char *args, int from_tty);
  int (*cmd_is_complete) (struct cmd_list_element *c);
};

/* The operations of the command-line interface.  */
extern const struct cli_front_end_ops *cli_front_end;

#endif
