/* Interpreters: the registry, switching, and running a command in a given
   interpreter.  The layers below the top level reach the top-level
   interpreter's output through top_level_output (ui-out.h) and a
   front end's windows through front-end-access.h.  */
#ifndef KEZ_INTERPS_H
#define KEZ_INTERPS_H

#include "defs.h"
#include "exceptions.h"
#include "front-end-access.h"

typedef void *interp_init_ftype (struct interp *self, int top_level);
typedef int interp_resume_ftype (void *data);
typedef int interp_suspend_ftype (void *data);
typedef struct exception_record interp_exec_ftype (void *data,
						   const char *command);
typedef struct ui_out *interp_ui_out_ftype (struct interp *self);
typedef int interp_set_logging_ftype (struct interp *self, int start_log,
				      struct ui_file *out,
				      struct ui_file *logfile);
typedef void interp_command_loop_ftype (void *data);

struct interp_proc_table
{
  interp_init_ftype *init_proc;
  interp_resume_ftype *resume_proc;
  interp_suspend_ftype *suspend_proc;
  interp_exec_ftype *exec_proc;
  interp_ui_out_ftype *ui_out_proc;
  interp_set_logging_ftype *set_logging_proc;
  interp_command_loop_ftype *command_loop_proc;
};

struct interp
{
  char *name;
  struct interp *next;
  void *data;
  int initialised;
  const struct interp_proc_table *procs;
  int quiet;
};

struct interp *interp_new (const char *name,
			   const struct interp_proc_table *procs);
void interp_add (struct interp *interp);
struct interp *interp_lookup (const char *name);
int interp_set (struct interp *interp, int top_level);
struct interp *interp_switch_temporarily (const char *name);
struct exception_record interp_exec (struct interp *interp,
				     const char *command);
void current_interp_command_loop (void);
int interp_logging_set (int start_log, struct ui_file *out,
			struct ui_file *logfile);
void *interp_data_of (struct interp *interp);
const char *interp_name_of (struct interp *interp);
int interp_current_is (const char *name);
struct interp *interp_for_command (void);
int interp_is_quiet (struct interp *interp);
void *top_level_interpreter_data (void);
/* The top-level interpreter, and the structured output of INTERP (null:
   the current interpreter).  */
struct interp *interp_top_level (void);
struct ui_out *interp_output_object (struct interp *interp);
void interp_hooks_clear (void);
/* The text of asynchronous stop reason NUMBER (0 to 17).  */
const char *async_reason_name (int number);
char **interp_name_completer (struct cmd_list_element *c, const char *text,
			      const char *word);

/* The console interpreter.  */
extern struct ui_out *console_uiout;

struct exception_record console_execute_guarded (struct ui_out *uiout,
						 const char *command,
						 int from_tty);
void console_command_loop (void *data);

#endif
