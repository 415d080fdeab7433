/* The console interpreter.  */
#include "interps.h"
#include "init.h"
#include "top.h"
#include "utils.h"
#include "ui-file.h"
#include "ui-out.h"
#include "observers.h"
#include "console-input.h"
#include "event-loop.h"
#include "inferior.h"

struct ui_out *console_uiout;
static struct interp *console_interp;

static bool
console_is_quiet (void)
{
  return console_interp != nullptr && console_interp->quiet;
}

static void
console_on_end_stepping_range (void)
{
  if (!console_is_quiet ())
    report_end_stepping_range (console_uiout);
}

static void
console_on_signal_received (int siggnal)
{
  if (!console_is_quiet ())
    report_signal_received (console_uiout, siggnal);
}

static void
console_on_signal_exited (int siggnal)
{
  if (!console_is_quiet ())
    report_signal_exited (console_uiout, siggnal);
}

static void
console_on_exited (int exitstatus)
{
  if (!console_is_quiet ())
    report_exited (console_uiout, exitstatus);
}

static void
console_on_no_history (void)
{
  if (!console_is_quiet ())
    report_no_history (console_uiout);
}

static void
console_on_sync_execution_done (void)
{
  if (!console_is_quiet ())
    prompt_display (nullptr);
}

static void
console_on_command_error (void)
{
  if (!console_is_quiet ())
    prompt_display (nullptr);
}

static void *
console_interp_init (struct interp *, int)
{
  observer_attach_end_stepping_range (console_on_end_stepping_range);
  observer_attach_signal_received (console_on_signal_received);
  observer_attach_signal_exited (console_on_signal_exited);
  observer_attach_exited (console_on_exited);
  observer_attach_no_history (console_on_no_history);
  observer_attach_sync_execution_done (console_on_sync_execution_done);
  observer_attach_command_error (console_on_command_error);
  return nullptr;
}

static int
console_interp_resume (void *)
{
  struct ui_file *stream = cli_out_swap_stream (console_uiout, stdout_stream);
  struct ui_file *old_stdout = stdout_stream;
  readline_setup ();
  if (stream == old_stdout)
    cli_out_swap_stream (console_uiout, stdout_stream);
  else
    cli_out_swap_stream (console_uiout, stream);
  return 1;
}

static int
console_interp_suspend (void *)
{
  readline_teardown ();
  return 1;
}

struct exception_record
console_execute_guarded (struct ui_out *uiout, const char *command,
			 int from_tty)
{
  struct ui_out *saved = current_uiout;
  current_uiout = uiout;
  char *copy = mem_strdup (command);
  struct exception_record rec;
  catch_exceptions_run (&rec, EXC_MASK_ALL,
			[&] () { run_command_line (copy, from_tty); });
  mem_free (copy);
  current_uiout = saved;
  exception_report (stderr_stream, rec);
  return rec;
}

static struct exception_record
console_interp_exec (void *, const char *command)
{
  struct ui_file *old = cli_out_swap_stream (console_uiout, stdout_stream);
  struct exception_record rec
    = console_execute_guarded (console_uiout, command, 1);
  cli_out_swap_stream (console_uiout, old);
  return rec;
}

static struct ui_out *
console_interp_ui_out (struct interp *)
{
  return console_uiout;
}

void
console_command_loop (void *)
{
  prompt_display (nullptr);
  event_loop_run ();
}

static const struct interp_proc_table console_procs = {
  console_interp_init,	console_interp_resume, console_interp_suspend,
  console_interp_exec,	console_interp_ui_out, nullptr,
  console_command_loop,
};

void
_initialize_cli_console_interp (void)
{
  console_uiout = cli_out_new (stdout_stream);
  console_interp = interp_new ("console", &console_procs);
  interp_add (console_interp);
}
