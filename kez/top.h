/* The top level: executing command lines, reading lines synchronously, the
   prompt, history, confirmation and quitting.  What the layers below the
   top level use of it is in top-access.h and quit.h.  */
#ifndef KEZ_TOP_H
#define KEZ_TOP_H

#include "defs.h"
#include "quit.h"
#include "top-access.h"

/* Whether --data-directory was given, the Python library directory and
   the interpreter chosen at start-up (the program's own path is in
   utils.h).  */
extern int data_directory_given;
extern char *python_library_directory;
extern char *interpreter_name;
const char *program_path_get (void);
void data_directory_set (const char *path);

struct cmd_list_element;

extern int line_editing_enabled;
extern int history_expansion_enabled;
extern int history_save_enabled;
extern unsigned int history_size_setting;
extern char *history_file_name;
extern int confirm_enabled;
extern char *staged_data_directory;

/* Installed by a front end that answers questions itself.  */
struct cmd_list_element;

typedef int query_hook_ftype (const char *question);
extern query_hook_ftype *query_hook;

/* Execute LINE with every output stream captured; returns the text as a
   new string.  */
char *command_run_to_string (const char *line, int from_tty);

struct cleanup *command_repeat_suppress (void);

char *line_read_plain (const char *prompt);
/* Read one line from IN with fgetc: a new string without the newline (and
   without a carriage return before it), or null at end of file with
   nothing read.  */
char *stream_line_read (FILE *in);

void command_loop_sync (void);
void command_file_read (FILE *stream);

const char *prompt_get (void);
void prompt_set (const char *text);

int quit_confirm_ask (void);
[[noreturn]] void debugger_exit_forced (const char *args, int from_tty);
/* End the session after a termination request made by signal SIG, with
   the status of a command that the signal ended.  */
[[noreturn]] void debugger_exit_terminated (int sig, int from_tty);

/* At exit: detach from an attached process, kill a started one.  */
void inferior_kill_or_detach (struct inferior *inf, int from_tty);

void history_init (void);
void version_banner_print (struct ui_file *stream);
void configuration_print (struct ui_file *stream);

struct cleanup *command_execution_prepare (void);
void frame_language_check (void);

/* The top-level settings and line-editor set-up of the start-up.  */
void top_level_init (void);

/* Handlers registered by the built-in commands.  */
void commands_history_show (char *args, int from_tty);
void history_prefix_set_cmd (char *args, int from_tty);
void history_prefix_show_cmd (char *args, int from_tty);
void set_verbose (char *args, int from_tty, struct cmd_list_element *c);

/* The "set history" and "show history" lists.  */
extern struct cmd_list_element *set_history_commands;
extern struct cmd_list_element *show_history_commands;

/* Build-time settings shown by the version and configuration texts.  */
#define KEZ_VERSION "0.1"
#define KEZ_PACKAGE_TAG ""
#define KEZ_HOST_TRIPLET "x86_64-pc-linux-gnu"
#define KEZ_TARGET_TRIPLET "x86_64-pc-linux-gnu"
#define KEZ_DOC_ADDRESS "the manual shipped with this debugger"

/* Execute one command line.  A null line does nothing but its cleanups.
   LINE may be modified.  */
void run_command_line (char *line, int from_tty);
/* Read a complete line synchronously; null at end of input.  The line
   is the reader's own buffer, valid until the next read: callers copy it
   and never free it.  */
char *command_line_read (const char *prompt_arg, int repeat,
			 const char *annotation_suffix);
char *kez_readline_wrapper (const char *prompt);
/* "dont-repeat".  */

/* The start-up phase that installs the top level's operations for the
   layers below it (top_level of top-access.h), with the target stack's
   and run control's, before any module initialiser.  */
void top_level_ops_install (void);

/* The start-up phase that installs what the ground floor asks of the
   levels above it (ground_floor of utils.h).  */
void ground_floor_ops_install (void);

#endif
