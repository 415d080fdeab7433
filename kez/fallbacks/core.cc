/* Stand-ins for the core facilities that are not part of this build yet:
   the event loop and asynchronous console input, terminal ownership,
   completion, hooks and user-defined commands, the extension-language
   registry, statistics and the serial-line layer.  Each is a weak
   definition; the real one replaces it at link time.  */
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
#include "continuations.h"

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

void KEZ_FALLBACK
command_nest_depth_reset (void)
{
}

/* Continuations.  */

void KEZ_FALLBACK
discard_all_thread_continuations (void)
{
}

void KEZ_FALLBACK
discard_all_thread_intermediate_continuations (void)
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


void KEZ_FALLBACK
open_fds_notice (void)
{
}

const char * KEZ_FALLBACK
signal_name (int)
{
  return "?";
}
