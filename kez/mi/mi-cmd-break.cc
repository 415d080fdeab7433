/* Machine-interface breakpoint and catchpoint commands.  */
#include "mi/mi-main.h"
#include "mi/mi-cmds.h"
#include "utils.h"
#include "ui-out.h"
#include "breakpoint.h"
#include "ada-lang.h"
#include "break-catch-ada.h"
#include "break-catch.h"
#include "kezarch.h"
#include "observers.h"
#include "top.h"
#include "cli/cli-decode.h"
#include "cli/cli-script.h"
#include "exceptions.h"

#include <cctype>
#include <string>

/* Describe into the result the breakpoint made since the breakpoint
   count was BEFORE_COUNT, if any, after disabling it when DISABLED;
   returns it.  */
static struct breakpoint *
mi_report_new_breakpoint (int before_count, bool disabled)
{
  int prev, count;
  breakpoint_counts (&prev, &count);
  struct breakpoint *b
    = count > before_count ? breakpoint_find_by_number (count) : nullptr;
  if (b == nullptr)
    return nullptr;
  if (disabled)
    breakpoint_disable (b);
  breakpoint_describe_guarded (current_uiout, b->number, nullptr);
  return b;
}

/* Run "set breakpoint pending VALUE" without a parameter notification.  */
static void
mi_set_pending (const char *value)
{
  int saved = mi_suppress_notification.cmd_param_changed;
  mi_suppress_notification.cmd_param_changed = 1;
  try
    {
      mi_run_cli_command ("set breakpoint pending", 1, value);
    }
  catch (...)
    {
      mi_suppress_notification.cmd_param_changed = saved;
      throw;
    }
  mi_suppress_notification.cmd_param_changed = saved;
}

/* The value of "breakpoint pending" as the "set" command takes it.  */
static const char *
mi_pending_setting (void)
{
  struct cmd_list_element *alias, *prefix, *cmd;
  if (!resolve_cmd_path ("show breakpoint pending", &alias, &prefix, &cmd)
      || cmd == nullptr || cmd->var == nullptr)
    return "auto";
  switch (*(enum auto_boolean *) cmd->var)
    {
    case AUTO_BOOLEAN_TRUE:
      return "on";
    case AUTO_BOOLEAN_FALSE:
      return "off";
    default:
      return "auto";
    }
}

/* The text a dynamic printf runs "printf" with: the format ARGV[0]
   quoted again with C escapes, then each further argument after a
   comma as it was written.  */
static std::string
mi_dprintf_text (char **argv, int argc)
{
  std::string text = "\"";
  for (const char *p = argv[0]; *p != '\0'; p++)
    {
      unsigned char c = (unsigned char) *p;
      switch (c)
	{
	case '\a':
	  text += "\\a";
	  break;
	case '\b':
	  text += "\\b";
	  break;
	case '\t':
	  text += "\\t";
	  break;
	case '\n':
	  text += "\\n";
	  break;
	case '\v':
	  text += "\\v";
	  break;
	case '\f':
	  text += "\\f";
	  break;
	case '\r':
	  text += "\\r";
	  break;
	case '"':
	  text += "\\\"";
	  break;
	case '\\':
	  text += "\\\\";
	  break;
	default:
	  if (isprint (c))
	    text += (char) c;
	  else
	    text += string_printf ("\\%o", c);
	}
    }
  text += '"';
  for (int i = 1; i < argc; i++)
    {
      text += ',';
      text += argv[i];
    }
  return text;
}

static void
mi_insert (const char *prefix, bool dprintf, char **argv, int argc)
{
  enum
  {
    HARDWARE,
    TEMP,
    CONDITION,
    IGNORE_COUNT,
    THREAD,
    PENDING,
    DISABLE,
    TRACEPOINT
  };
  static const struct mi_option opts[] = {
    { "h", HARDWARE, 0 },     { "t", TEMP, 0 },	      { "c", CONDITION, 1 },
    { "i", IGNORE_COUNT, 1 }, { "p", THREAD, 1 },     { "f", PENDING, 0 },
    { "d", DISABLE, 0 },      { "a", TRACEPOINT, 0 }, { nullptr, 0, 0 }
  };
  int index = 0;
  char *arg;
  bool hardware = false, temp = false, pending = false, disabled = false;
  bool tracepoint = false;
  const char *condition = nullptr;
  long ignore_count = 0, thread = -1;
  for (;;)
    {
      int opt = mi_getopt_strict (prefix, argc, argv, opts, &index, &arg);
      if (opt < 0)
	break;
      switch (opt)
	{
	case HARDWARE:
	  hardware = true;
	  break;
	case TEMP:
	  temp = true;
	  break;
	case CONDITION:
	  condition = arg;
	  break;
	case IGNORE_COUNT:
	  ignore_count = atol (arg);
	  break;
	case THREAD:
	  thread = atol (arg);
	  break;
	case PENDING:
	  pending = true;
	  break;
	case DISABLE:
	  disabled = true;
	  break;
	case TRACEPOINT:
	  tracepoint = true;
	  break;
	}
    }
  if (index >= argc)
    raise_error ("-%s-insert: Missing <location>",
		 dprintf ? "dprintf" : "break");
  const char *location = argv[index];
  std::string dprintf_text;
  if (dprintf)
    {
      if (hardware || tracepoint)
	raise_error ("-dprintf-insert: does not support -h or -a");
      if (index + 1 >= argc)
	raise_error ("-dprintf-insert: Missing <format>");
      dprintf_text = mi_dprintf_text (argv + index + 1, argc - index - 1);
    }
  else if (index + 1 < argc)
    raise_error ("-break-insert: Garbage following <location>");

  std::string text = location;
  if (thread != -1)
    text += string_printf (" thread %ld", thread);
  if (condition != nullptr)
    {
      text += " if ";
      text += condition;
    }
  int before_prev, before_count;
  breakpoint_counts (&before_prev, &before_count);
  const char *saved_pending = mi_pending_setting ();
  mi_set_pending (pending ? "on" : "off");
  try
    {
      if (dprintf)
	create_dprintf_from_text (text.c_str (), dprintf_text.c_str (), temp,
				  0);
      else if (tracepoint)
	/* A tracepoint, a fast one with -h.  */
	mi_run_cli_command (hardware ? "ftrace" : "trace", 1, text.c_str ());
      else if (hardware)
	create_hardware_breakpoint_from_text (text.c_str (), temp, 0);
      else
	create_breakpoint_from_text (text.c_str (), temp, 0);
    }
  catch (...)
    {
      mi_set_pending (saved_pending);
      throw;
    }
  mi_set_pending (saved_pending);
  int prev, count;
  breakpoint_counts (&prev, &count);
  if (ignore_count != 0 && count > before_count)
    {
      struct breakpoint *b = breakpoint_find_by_number (count);
      if (b != nullptr)
	b->ignore_count = (int) ignore_count;
    }
  /* The result describes the breakpoint as the options left it.  */
  mi_report_new_breakpoint (before_count, disabled);
}

void
mi_cmd_break_insert (const char *, char **argv, int argc)
{
  mi_insert ("-break-insert", false, argv, argc);
}

void
mi_cmd_dprintf_insert (const char *, char **argv, int argc)
{
  mi_insert ("-dprintf-insert", true, argv, argc);
}

void
mi_cmd_break_watch (const char *, char **argv, int argc)
{
  static const struct mi_option opts[]
    = { { "r", 1, 0 }, { "a", 2, 0 }, { nullptr, 0, 0 } };
  int index = 0, kind = 0;
  char *arg;
  for (;;)
    {
      int opt
	= mi_getopt_strict ("-break-watch", argc, argv, opts, &index, &arg);
      if (opt < 0)
	break;
      kind = opt;
    }
  if (index >= argc)
    raise_error ("-break-watch: Missing <expression>");
  if (index + 1 < argc)
    raise_error ("-break-watch: Garbage following <expression>");
  static const char *const commands[] = { "watch", "rwatch", "awatch" };
  mi_run_cli_command (commands[kind], 1, argv[index]);
}

/* The reader that hands the command's remaining arguments to the
   command-list reader, one per line.  */
static char **mi_break_commands_argv;
static int mi_break_commands_left;

static char *
mi_break_commands_reader (void)
{
  if (mi_break_commands_left <= 0)
    return nullptr;
  mi_break_commands_left--;
  return mem_strdup (*mi_break_commands_argv++);
}

void
mi_cmd_break_commands (const char *command, char **argv, int argc)
{
  if (argc < 1)
    raise_error ("USAGE: %s <BKPT> [<COMMAND> [<COMMAND>...]]", command);
  char *end;
  long num = strtol (argv[0], &end, 0);
  if (end == argv[0])
    raise_error ("breakpoint number argument \"%s\" is not a number.",
		 argv[0]);
  if (*end != '\0')
    raise_error ("junk at the end of breakpoint number argument \"%s\".",
		 argv[0]);
  if (breakpoint_find_by_number ((int) num) == nullptr)
    raise_error ("breakpoint %d not found.", (int) num);
  mi_break_commands_argv = argv + 1;
  mi_break_commands_left = argc - 1;
  struct command_line *lines
    = command_lines_read_from (mi_break_commands_reader, 1, nullptr, nullptr);
  struct breakpoint *b = breakpoint_find_by_number ((int) num);
  struct exception_record rec;
  catch_exceptions_run (&rec, EXC_MASK_ALL,
			[&] () { breakpoint_commands_validate (b, lines); });
  if (rec.reason != 0)
    {
      command_lines_free (&lines);
      exception_raise (rec);
    }
  struct counted_command_list *shared = nullptr;
  if (lines != nullptr)
    {
      shared = new counted_command_list;
      shared->refc = 1;
      shared->commands = lines;
    }
  command_list_unref (b->commands);
  b->commands = shared;
  observer_notify_breakpoint_modified (b);
}

void
mi_cmd_break_passcount (const char *, char **argv, int argc)
{
  if (argc != 2)
    raise_error ("Usage: tracepoint-number passcount");
  int n = atoi (argv[0]);
  int p = atoi (argv[1]);
  struct tracepoint *tp = find_tracepoint_by_number (n);
  if (tp == nullptr)
    raise_error ("Could not find tracepoint %d", n);
  tracepoint_pass_count_set (tp, p);
}

static void
mi_catch_library (const char *command, bool load, char **argv, int argc)
{
  static const struct mi_option opts[]
    = { { "t", 0, 0 }, { "d", 1, 0 }, { nullptr, 0, 0 } };
  int index = 0;
  char *arg;
  bool temp = false, disabled = false;
  for (;;)
    {
      int opt = mi_getopt_strict (command, argc, argv, opts, &index, &arg);
      if (opt < 0)
	break;
      if (opt == 0)
	temp = true;
      else
	disabled = true;
    }
  if (index >= argc)
    raise_error ("-catch-load/unload: Missing <library name>");
  if (index + 1 < argc)
    raise_error ("-catch-load/unload: Garbage following the <library name>");
  int before_prev, before_count;
  breakpoint_counts (&before_prev, &before_count);
  library_catchpoint_create (argv[index], load, temp, !disabled);
  mi_report_new_breakpoint (before_count, false);
}

void
mi_cmd_catch_load (const char *, char **argv, int argc)
{
  mi_catch_library ("-catch-load", true, argv, argc);
}

void
mi_cmd_catch_unload (const char *, char **argv, int argc)
{
  mi_catch_library ("-catch-unload", false, argv, argc);
}

/* Ada catchpoints: an exception (EXCEPTION) or an assertion
   catchpoint, made by the Ada support.  */
static void
mi_catch_ada (const char *command, bool exception, char **argv, int argc)
{
  enum
  {
    COND,
    DISABLED,
    NAME,
    TEMP,
    UNHANDLED
  };
  static const struct mi_option assert_opts[] = {
    { "c", COND, 1 }, { "d", DISABLED, 0 }, { "t", TEMP, 0 }, { nullptr, 0, 0 }
  };
  static const struct mi_option exception_opts[]
    = { { "c", COND, 1 }, { "d", DISABLED, 0 },	 { "e", NAME, 1 },
	{ "t", TEMP, 0 }, { "u", UNHANDLED, 0 }, { nullptr, 0, 0 } };
  int index = 0;
  char *arg;
  bool unhandled = false, temp = false, disabled = false;
  const char *name = nullptr;
  std::string condition;
  bool have_condition = false;
  for (;;)
    {
      int opt = mi_getopt_strict (command, argc, argv,
				  exception ? exception_opts : assert_opts,
				  &index, &arg);
      if (opt < 0)
	break;
      switch (opt)
	{
	case COND:
	  condition = arg;
	  have_condition = true;
	  break;
	case DISABLED:
	  disabled = true;
	  break;
	case NAME:
	  name = arg;
	  break;
	case TEMP:
	  temp = true;
	  break;
	case UNHANDLED:
	  unhandled = true;
	  break;
	}
    }
  if (index < argc)
    raise_error ("Invalid argument: %s", argv[index]);
  if (name != nullptr && unhandled)
    raise_error ("\"-e\" and \"-u\" are mutually exclusive");
  /* Kinds of the Ada support: exceptions, unhandled ones, assertions.  */
  int kind = !exception ? 2 : unhandled ? 1 : 0;
  int before_prev, before_count;
  breakpoint_counts (&before_prev, &before_count);
  ada_catchpoint_create (current_arch (), kind, name != nullptr ? name : "",
			 have_condition ? condition.c_str () : nullptr, temp,
			 !disabled, 0);
  mi_report_new_breakpoint (before_count, false);
}

void
mi_cmd_catch_assert (const char *, char **argv, int argc)
{
  mi_catch_ada ("-catch-assert", false, argv, argc);
}

void
mi_cmd_catch_exception (const char *, char **argv, int argc)
{
  mi_catch_ada ("-catch-exception", true, argv, argc);
}
