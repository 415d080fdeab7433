/* Stand-ins for the core facilities that are not part of this build yet:
   the event loop and asynchronous console input, terminal ownership,
   completion, hooks and user-defined commands, the extension-language
   registry, statistics and the serial-line layer.  Each is a weak
   definition; the real one replaces it at link time.  Until then the
   console reads its lines synchronously.  */
#include "defs.h"
#include "fallbacks/fallback.h"
#include "top.h"
#include "utils.h"
#include "ui-file.h"
#include "extension.h"
#include "terminal.h"
#include "event-loop.h"
#include "console-input.h"
#include "completer.h"
#include "maint.h"
#include "serial.h"
#include "filesystem-kind.h"
#include "inferior.h"
#include "cli/cli-script.h"
#include "cli/cli-decode.h"

#include <csignal>
#include <unistd.h>

/* The interrupt flag.  */

static volatile sig_atomic_t quit_flag;

int KEZ_FALLBACK
quit_requested (void)
{
  return quit_flag != 0;
}

void KEZ_FALLBACK
quit_flag_set (void)
{
  quit_flag = 1;
}

void KEZ_FALLBACK
quit_flag_clear (void)
{
  quit_flag = 0;
}

void KEZ_FALLBACK
finish_ext_lang_init (void)
{
}

/* Terminal ownership.  */

int KEZ_FALLBACK
job_control_available (void)
{
  return 1;
}

int KEZ_FALLBACK
debugger_has_terminal (void)
{
  return !batch_mode && isatty (STDIN_FILENO);
}

void KEZ_FALLBACK
stdin_serial_init (void)
{
}

/* Console input.  */

int KEZ_FALLBACK_DATA foreground_execution;
void (*input_handler) (char *line) KEZ_FALLBACK_DATA;

void KEZ_FALLBACK
stdin_async_enable (void)
{
}

void KEZ_FALLBACK
stdin_async_disable (void)
{
}

void KEZ_FALLBACK
prompt_display (const char *)
{
  /* The synchronous console shows the prompt when it reads a line.  */
}

void KEZ_FALLBACK
async_annotation_suffix_set (const char *)
{
}

void KEZ_FALLBACK
line_handler_update (int)
{
}

void KEZ_FALLBACK
async_signals_init (void)
{
}

void KEZ_FALLBACK
readline_setup (void)
{
}

void KEZ_FALLBACK
readline_teardown (void)
{
}

/* The event loop.  Without it the console reads and runs one line at a
   time; an error unwinds to the start-up's catcher, which re-enters the
   loop.  */

int KEZ_FALLBACK
event_loop_step (void)
{
  return -1;
}

static void
console_line_execute (char *line)
{
  quit_flag_clear ();
  if (input_stream == stdin && isatty (STDIN_FILENO))
    pager_reset ();
  if (line == nullptr)
    {
      stream_puts ("quit\n", stdout_stream);
      char quit_line[] = "quit";
      run_command_line (quit_line, input_stream == stdin);
      return;
    }
  struct cleanup *mark = command_stats_push (1);
  run_command_line (line, input_stream == stdin);
  run_breakpoint_commands ();
  cleanup_run_to (mark);
}

void KEZ_FALLBACK
event_loop_run (void)
{
  for (;;)
    {
      char *line = command_line_read (prompt_get (), input_stream == stdin,
				      "prompt");
      console_line_execute (line);
    }
}

void KEZ_FALLBACK
event_queue_init (void)
{
}

/* Completion.  */

void KEZ_FALLBACK
completion_set_up_line_editor (void)
{
}

char ** KEZ_FALLBACK
complete_line_text (const char *, const char *, int)
{
  return nullptr;
}

char ** KEZ_FALLBACK
symbol_completer (struct cmd_list_element *, const char *, const char *)
{
  return nullptr;
}

char ** KEZ_FALLBACK
file_name_completer (struct cmd_list_element *, const char *, const char *)
{
  return nullptr;
}

char ** KEZ_FALLBACK
command_name_completer (struct cmd_list_element *, const char *,
			const char *)
{
  return nullptr;
}

char ** KEZ_FALLBACK
location_name_completer (struct cmd_list_element *, const char *,
			 const char *)
{
  return nullptr;
}

/* Statistics.  */

struct cleanup * KEZ_FALLBACK
command_stats_push (int)
{
  return cleanup_push (cleanup_null, nullptr);
}

void KEZ_FALLBACK
per_command_time_set (int)
{
}

void KEZ_FALLBACK
per_command_space_set (int)
{
}

struct cmd_list_element *maintenance_set_commands KEZ_FALLBACK_DATA;
struct cmd_list_element *maintenance_show_commands KEZ_FALLBACK_DATA;

/* Hooks, tracing and user-defined commands.  */

void KEZ_FALLBACK
command_pre_hook_run (struct cmd_list_element *)
{
}

void KEZ_FALLBACK
command_post_hook_run (struct cmd_list_element *)
{
}

void KEZ_FALLBACK
user_command_execute (struct cmd_list_element *, const char *)
{
  kez_fallback_unavailable ("User-defined commands");
}

void KEZ_FALLBACK
command_trace_print (const char *)
{
}

void KEZ_FALLBACK
command_file_line_advance (void)
{
}

/* Paged output.  Text goes straight to the stream, without screen limits
   or line wrapping.  */

static bool stdout_at_line_start = true;

void KEZ_FALLBACK
stream_puts_paged (const char *text, struct ui_file *stream)
{
  if (text == nullptr)
    return;
  stream_puts (text, stream);
  size_t n = strlen (text);
  if (stream == stdout_stream && n > 0)
    stdout_at_line_start = text[n - 1] == '\n';
}

void KEZ_FALLBACK
pager_wrap_point (const char *)
{
}

void KEZ_FALLBACK
start_fresh_line (void)
{
  if (!stdout_at_line_start)
    stream_puts_paged ("\n", stdout_stream);
}

void KEZ_FALLBACK
pager_reset (void)
{
}

void KEZ_FALLBACK
page_info_init (void)
{
}

struct cleanup * KEZ_FALLBACK
batch_flag_set_and_restore_page_info (void)
{
  struct cleanup *mark = cleanup_push_restore_int (&batch_mode);
  batch_mode = 1;
  return mark;
}

/* The serial-line layer and file bookkeeping.  */

int KEZ_FALLBACK_DATA serial_baud_rate = -1;

void KEZ_FALLBACK
open_fds_notice (void)
{
}
