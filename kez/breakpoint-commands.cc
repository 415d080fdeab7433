/* Command lists of breakpoints: the "commands" command, typed at the
   prompt or used as a block in scripts.  */

#include "defs.h"

#include <string>

#include "breakpoint.h"
#include "cleanups.h"
#include "cli/cli-args.h"
#include "cli/cli-decode.h"
#include "cli/cli-script.h"
#include "init.h"
#include "observers.h"
#include "tracepoint-actions.h"
#include "utils.h"

/* The breakpoints the last breakpoint-making command made, as a number
   list; empty when there are none.  */
static std::string
last_made_breakpoints (void)
{
  int prev, count;
  breakpoint_counts (&prev, &count);
  if (count - prev > 1)
    return string_printf ("%d-%d", prev + 1, count);
  if (count > 0)
    return string_printf ("%d", count);
  return "";
}

/* Give every breakpoint ARGS names the command lines from BODY (a
   script block) or, without one, read from the user.  */
static void
commands_command_1 (const char *args, struct command_line *body,
		    int from_tty)
{
  std::string list = args != nullptr && *args != '\0'
		       ? std::string (args) : last_made_breakpoints ();
  if (list.empty ())
    error_argument_required ("one or more breakpoint numbers");

  struct counted_command_list *shared = nullptr;
  int found = 0;
  struct number_range_state state;
  start_number_range (&state, list.c_str ());
  while (!state.finished)
    {
      const char *here = state.cursor;
      int number = next_number_in_range (&state);
      if (number == 0)
	{
	  emit_warning ("bad breakpoint number at or near '%s'", here);
	  continue;
	}
      struct breakpoint *b = breakpoint_find_by_number (number);
      if (b == nullptr)
	{
	  stdout_printf ("No breakpoint number %d.\n", number);
	  continue;
	}
      if (shared == nullptr)
	{
	  struct command_line *lines;
	  if (body != nullptr)
	    lines = command_lines_copy (body);
	  else
	    {
	      std::string prompt
		= string_printf ("Type commands for breakpoint(s) %s, one "
				 "per line.", list.c_str ());
	      lines = command_lines_read (prompt.c_str (), from_tty, 1,
					  nullptr, nullptr);
	    }
	  shared = new counted_command_list;
	  shared->refc = 1;
	  shared->commands = lines;
	}
      found = 1;
      if (b->commands == shared)
	continue;
      if (is_tracepoint (b))
	{
	  /* A tracepoint's lines are its actions: refuse what it cannot
	     run, leaving its old lines in place.  */
	  struct exception_record rec;
	  catch_exceptions_run (&rec, EXC_MASK_ALL, [&] () {
	    tracepoint_actions_validate_list (shared->commands, b);
	  });
	  if (rec.reason != 0)
	    {
	      command_list_unref (shared);
	      exception_raise (rec);
	    }
	}
      shared->refc++;
      command_list_unref (b->commands);
      b->commands = shared;
      observer_notify_breakpoint_modified (b);
    }
  command_list_unref (shared);
  if (!found)
    raise_error ("No breakpoints specified.");
}

int
breakpoint_commands_from_control (const char *args, struct command_line *cmd)
{
  commands_command_1 (args, cmd->body_count > 0 ? cmd->bodies[0] : nullptr,
		      0);
  return control_simple;
}

static void
commands_command (char *args, int from_tty)
{
  commands_command_1 (args, nullptr, from_tty);
}

void
_initialize_breakpoint_commands (void)
{
  install_top_cmd ("commands", COMMAND_BREAKPOINTS, commands_command,
		   "Set commands to be executed when a breakpoint is hit.\n"
		   "Give breakpoint number as argument after \"commands\".\n"
		   "With no argument, the targeted breakpoint is the last one "
		   "set.\nThe commands themselves follow starting on the next "
		   "line.\nType a line containing \"end\" to indicate the end "
		   "of them.\nGive \"silent\" as the first line to make the "
		   "breakpoint silent;\nthen no output is printed when it is "
		   "hit, except what the commands print.");
}
