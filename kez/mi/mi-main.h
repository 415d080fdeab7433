/* Shared state of the machine interface: the executor, the interpreter's
   data and the helpers the command handlers share.  */
#ifndef KEZ_MI_MI_MAIN_H
#define KEZ_MI_MI_MAIN_H

#include <string>

#include "defs.h"
#include "mi/mi-parse.h"

#include <atomic>

struct mi_interp_data
{
  struct ui_file *console_stream;
  struct ui_file *error_stream;
  struct ui_file *log_stream;
  struct ui_file *target_stream;
  struct ui_file *event_stream;
  struct ui_out *mi_uiout;
  struct ui_out *cli_uiout;
  struct ui_file *saved_raw;
};

extern char *mi_current_token;
extern int mi_result_record_printed;
extern int mi_command_proceeded;
extern struct mi_parsed_command *mi_current_command;
extern int mi_timings_enabled;
extern int mi_async;
/* Whether the program runs, and how: while a command waits for its stop
   (the input reader interrupts it by a signal when an "-exec-interrupt"
   arrives meanwhile), or in the background while commands are read.  */
enum mi_run_state
{
  MI_PROGRAM_STOPPED,
  MI_PROGRAM_WAITED_FOR,
  MI_PROGRAM_IN_BACKGROUND,
};
extern std::atomic<int> mi_target_running;

void mi_execute_line (const char *line, int from_tty);
void mi_print_error_record (const char *token, int error_code,
			    const char *message);
void mi_print_timing (void);
void mi_run_cli_command (const char *command, int append_args,
			 const char *args);
int mi_async_in_effect (void);
void mi_run_async_cli_command (const char *command, char **argv, int argc);

/* The MI interpreter that records go to: the top-level one when its
   output is MI-like, else the one running the current command, else
   null.  */
struct mi_interp_data *mi_interp_find (void);
/* The top-level MI interpreter's data, or null.  */
struct mi_interp_data *mi_top_level_data (void);

/* Whether the Python extension language is initialised.  */
int mi_python_initialised (void);

/* The prompt line.  */
void mi_prompt_print (void);

/* Whether the input reader already interrupted the program for the
   "-exec-interrupt" being executed.  */
extern int mi_interrupt_delivered;

/* Whether TYPE, typedefs stripped, is an array, structure or union.  */
bool mi_type_is_aggregate (struct type *type);
/* TYPE as the current language writes it.  */
std::string mi_type_text (struct type *type);

#endif
