/* Output logging: "set logging" copies everything the debugger prints into
   a file, or sends it to the file only, by replacing the five standard
   streams and redirecting the structured output.  */
#include "defs.h"
#include "init.h"
#include "cli/cli-decode.h"
#include "utils.h"
#include "ui-file.h"
#include "ui-out.h"
#include "interps.h"

struct saved_output_files
{
  struct ui_file *out;
  struct ui_file *err;
  struct ui_file *log;
  struct ui_file *targ;
  struct ui_file *targerr;
};

static struct saved_output_files saved_streams;

static char *logging_file_name;
static int logging_overwrite;
static int logging_redirect;

/* Set exactly while logging is on.  */
static char *active_log_name;
/* While logging copies: the file stream on its own.  */
static struct ui_file *logging_no_redirect_file;

static struct cmd_list_element *set_logging_commands;
static struct cmd_list_element *show_logging_commands;

static void
show_logging_file (struct ui_file *file, int, struct cmd_list_element *,
		   const char *value)
{
  stream_printf_paged (file, "The current logfile is \"%s\".\n", value);
}

static void
show_logging_redirect (struct ui_file *file, int, struct cmd_list_element *,
		       const char *value)
{
  stream_printf_paged (file, "The logging output mode is %s.\n", value);
}

static void
show_logging_overwrite (struct ui_file *file, int, struct cmd_list_element *,
			const char *value)
{
  stream_printf_paged (file,
		       "Whether logging overwrites or appends to the "
		       "log file is %s.\n",
		       value);
}

static void
logging_overwrite_changed (char *, int, struct cmd_list_element *)
{
  if (active_log_name != nullptr)
    emit_warning ("Currently logging to %s.  Turn the logging off and on to "
		  "make the new setting effective.",
		  active_log_name);
}

static void
standard_streams_set (struct ui_file *output)
{
  stdout_stream = output;
  stderr_stream = output;
  stdlog_stream = output;
  stdtarg_stream = output;
  stdtargerr_stream = output;
}

static void
redirection_warn (void)
{
  emit_warning ("Current output protocol does not support redirection");
}

static void
set_logging_redirect (char *, int from_tty, struct cmd_list_element *)
{
  if (active_log_name == nullptr
      || (logging_redirect != 0 && logging_no_redirect_file == nullptr)
      || (logging_redirect == 0 && logging_no_redirect_file != nullptr))
    return;

  struct cleanup *mark = cleanup_push (cleanup_null, nullptr);
  struct ui_file *output;
  if (logging_redirect != 0)
    {
      kez_assert_in ("./cli/cli-logging.c",
		     logging_no_redirect_file != nullptr, __func__,
		     "logging_no_redirect_file != NULL");
      /* The tee goes once everything points at the file.  */
      cleanup_push_stream_delete (stdout_stream);
      output = logging_no_redirect_file;
      logging_no_redirect_file = nullptr;
      if (from_tty)
	stream_printf (saved_streams.out, "Redirecting output to %s.\n",
		       logging_file_name);
    }
  else
    {
      kez_assert_in ("./cli/cli-logging.c",
		     logging_no_redirect_file == nullptr, __func__,
		     "logging_no_redirect_file == NULL");
      output = tee_stream_new (saved_streams.out, 0, stdout_stream, 0);
      if (output == nullptr)
	raise_system_error ("set logging");
      logging_no_redirect_file = stdout_stream;
      if (from_tty)
	stream_printf (saved_streams.out, "Copying output to %s.\n",
		       logging_file_name);
    }

  if (!interp_logging_set (1, output, nullptr))
    standard_streams_set (output);

  if (out_redirect (current_uiout, nullptr) < 0
      || out_redirect (current_uiout, output) < 0)
    redirection_warn ();

  cleanup_run_to (mark);
}

static void
handle_redirections (char *args, int from_tty)
{
  if (args != nullptr && *args != '\0')
    {
      mem_free (logging_file_name);
      logging_file_name = mem_strdup (args);
    }

  if (active_log_name != nullptr)
    {
      stdout_printf ("Already logging to %s.\n", active_log_name);
      return;
    }

  struct ui_file *file
    = stream_open_file (logging_file_name, logging_overwrite ? "w" : "a");
  if (file == nullptr)
    raise_system_error ("set logging");
  struct cleanup *mark = cleanup_push_stream_delete (file);

  struct ui_file *output;
  if (logging_redirect)
    {
      kez_assert_in ("./cli/cli-logging.c",
		     logging_no_redirect_file == nullptr, __func__,
		     "logging_no_redirect_file == NULL");
      if (from_tty)
	stdout_printf ("Redirecting output to %s.\n", logging_file_name);
      output = file;
    }
  else
    {
      output = tee_stream_new (stdout_stream, 0, file, 0);
      if (output == nullptr)
	raise_system_error ("set logging");
      if (from_tty)
	stdout_printf ("Copying output to %s.\n", logging_file_name);
      logging_no_redirect_file = file;
    }

  cleanup_discard_to (mark);

  active_log_name = mem_strdup (logging_file_name);
  saved_streams = { stdout_stream, stderr_stream, stdlog_stream,
		    stdtarg_stream, stdtargerr_stream };

  if (!interp_logging_set (1, output, logging_redirect ? nullptr : file))
    standard_streams_set (output);

  if (!ui_out_is_mi_like_p (current_uiout)
      && out_redirect (current_uiout, output) < 0)
    redirection_warn ();
}

static void
logging_off_command (char *, int from_tty)
{
  if (active_log_name == nullptr)
    return;

  if (logging_no_redirect_file != nullptr)
    {
      stream_delete (logging_no_redirect_file);
      logging_no_redirect_file = nullptr;
    }

  if (!interp_logging_set (0, nullptr, nullptr))
    {
      stream_delete (stdout_stream);
      stdout_stream = saved_streams.out;
      stderr_stream = saved_streams.err;
      stdlog_stream = saved_streams.log;
      stdtarg_stream = saved_streams.targ;
      stdtargerr_stream = saved_streams.targerr;
    }

  saved_streams = {};
  out_redirect (current_uiout, nullptr);

  if (from_tty)
    stdout_printf ("Done logging to %s.\n", active_log_name);
  mem_free (active_log_name);
  active_log_name = nullptr;
}

static void
set_logging_usage (char *, int)
{
  stdout_printf ("\"set logging\" lets you log output to a file.\n"
		 "Usage: set logging on [FILENAME]\n"
		 "       set logging off\n"
		 "       set logging file FILENAME\n"
		 "       set logging overwrite [on|off]\n"
		 "       set logging redirect [on|off]\n");
}

static void
show_logging_status (char *, int)
{
  if (active_log_name != nullptr)
    stdout_printf ("Currently logging to \"%s\".\n", active_log_name);
  if (active_log_name == nullptr
      || strcmp (logging_file_name, active_log_name) != 0)
    stdout_printf ("Future logs will be written to %s.\n", logging_file_name);
  if (logging_overwrite)
    stdout_printf ("Logs will overwrite the log file.\n");
  else
    stdout_printf ("Logs will be appended to the log file.\n");
  if (active_log_name != nullptr)
    {
      if (logging_redirect)
	stdout_printf ("Output is being sent only to the log file.\n");
      else
	stdout_printf ("Output is being logged and displayed.\n");
    }
  else
    {
      if (logging_redirect)
	stdout_printf ("Output will be sent only to the log file.\n");
      else
	stdout_printf ("Output will be logged and displayed.\n");
    }
}

void
_initialize_cli_logging (void)
{
  install_prefix_cmd ("logging", COMMAND_SUPPORT, set_logging_usage,
		      "Set logging options", &set_logging_commands,
		      "set logging ", 0, &set_commands);
  install_prefix_cmd ("logging", COMMAND_SUPPORT, show_logging_status,
		      "Show logging options", &show_logging_commands,
		      "show logging ", 0, &show_commands);
  install_setshow_boolean_cmd (
    "overwrite", COMMAND_SUPPORT, &logging_overwrite,
    "Set whether logging overwrites or appends to "
    "the log file.",
    "Show whether logging overwrites or appends to "
    "the log file.",
    "If set, logging overrides the log file.", logging_overwrite_changed,
    show_logging_overwrite, &set_logging_commands, &show_logging_commands);
  install_setshow_boolean_cmd (
    "redirect", COMMAND_SUPPORT, &logging_redirect,
    "Set the logging output mode.", "Show the logging output mode.",
    "If redirect is off, output will go to both the "
    "screen and the log file.\nIf redirect is on, "
    "output will go only to the log file.",
    set_logging_redirect, show_logging_redirect, &set_logging_commands,
    &show_logging_commands);
  install_setshow_filename_cmd (
    "file", COMMAND_SUPPORT, &logging_file_name, "Set the current logfile.",
    "Show the current logfile.",
    "The logfile is used when directing KEZ's "
    "output.",
    nullptr, show_logging_file, &set_logging_commands, &show_logging_commands);
  install_cmd ("on", COMMAND_SUPPORT, handle_redirections, "Enable logging.",
	       &set_logging_commands);
  install_cmd ("off", COMMAND_SUPPORT, logging_off_command, "Disable logging.",
	       &set_logging_commands);

  logging_file_name = mem_strdup ("kez.txt");
}
