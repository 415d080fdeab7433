/* Stand-ins for the core facilities that are not part of this build yet:
   the extension-language registry, statistics, continuations and the
   signal names.  Each is a weak definition; the real one replaces it at
   link time.  */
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

/* Continuations.  */

void KEZ_FALLBACK
discard_all_thread_continuations (void)
{
}

void KEZ_FALLBACK
discard_all_thread_intermediate_continuations (void)
{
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
