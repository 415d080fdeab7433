/* Command files.  */
#include "cli/cli-script.h"
#include "top.h"
#include "utils.h"
#include "common/filestuff.h"

#include <readline/tilde.h>

int trace_commands;
unsigned int max_user_call_depth;
int source_echo;

void
user_call_depth_init (void)
{
  max_user_call_depth = 1024;
}

void
source_script_from_stream (FILE *stream, const char *)
{
  struct cleanup *mark = cleanup_push_file_close (stream);
  command_file_read (stream);
  cleanup_run_to (mark);
}

void
script_file_source (const char *file, int)
{
  char *expanded_raw = tilde_expand (file);
  char *expanded = mem_strdup (expanded_raw);
  free (expanded_raw);
  struct cleanup *mark = cleanup_push_xfree (expanded);

  FILE *stream = fopen_cloexec (expanded, "r");
  if (stream == nullptr)
    raise_system_error (file);
  source_script_from_stream (stream, expanded);
  cleanup_run_to (mark);
}
