/* Command lists of breakpoints: the "commands" command, typed at the
   prompt or used as a block in scripts.  */

#include "defs.h"

#include <cstring>
#include <string>

#include "breakpoint.h"
#include "cleanups.h"
#include "cli/cli-args.h"
#include "cli/cli-decode.h"
#include "command-execute.h"
#include "command-lines.h"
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

/* Refuse the tracepoint actions anywhere in LINES and their blocks.  */
static void
refuse_tracepoint_actions (struct command_line *lines)
{
  for (struct command_line *cl = lines; cl != nullptr; cl = cl->next)
    {
      if (cl->kind == control_while_stepping)
	raise_error ("The 'while-stepping' command can only be used for "
		     "tracepoints");
      const char *text = cl->text != nullptr ? cl->text : "";
      if (strncmp (text, "collect ", 8) == 0)
	raise_error ("The 'collect' command can only be used for "
		     "tracepoints");
      if (strncmp (text, "teval ", 6) == 0)
	raise_error ("The 'teval' command can only be used for tracepoints");
      for (int i = 0; i < cl->body_count; i++)
	refuse_tracepoint_actions (cl->bodies[i]);
    }
}

void
breakpoint_commands_validate (struct breakpoint *b, struct command_line *lines)
{
  if (!is_tracepoint (b))
    {
      refuse_tracepoint_actions (lines);
      return;
    }
  struct tracepoint *t = (struct tracepoint *) b;
  int old_step_count = t->step_count;
  t->step_count = 0;
  struct exception_record rec;
  catch_exceptions_run (&rec, EXC_MASK_ALL, [&] () {
    int stepping = 0;
    for (struct command_line *cl = lines; cl != nullptr; cl = cl->next)
      {
	if (cl->kind != control_while_stepping)
	  continue;
	if (b->type == bp_fast_tracepoint)
	  raise_error ("The 'while-stepping' command cannot be used for fast "
		       "tracepoint");
	if (b->type == bp_static_tracepoint)
	  raise_error ("The 'while-stepping' command cannot be used for "
		       "static tracepoint");
	if (stepping)
	  raise_error ("The 'while-stepping' command can be used only once");
	stepping = 1;
      }
    tracepoint_actions_validate_list (lines, b);
  });
  /* Refused lines leave the old ones, and their step count, in place.  */
  if (rec.reason != 0)
    {
      t->step_count = old_step_count;
      exception_raise (rec);
    }
}

/* Give every breakpoint ARGS names the command lines from BODY (a
   script block) or, without one, read from the user.  */
static void
commands_command_1 (const char *args, struct command_line *body, int from_tty)
{
  std::string list = args != nullptr && *args != '\0'
		       ? std::string (args)
		       : last_made_breakpoints ();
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
				 "per line.",
				 list.c_str ());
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
      /* Refuse what B cannot run, leaving its old lines in place.  */
      struct exception_record rec;
      catch_exceptions_run (&rec, EXC_MASK_ALL, [&] () {
	breakpoint_commands_validate (b, shared->commands);
      });
      if (rec.reason != 0)
	{
	  command_list_unref (shared);
	  exception_raise (rec);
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

/* The breakpoints' hook of the command-line runner (command-execute.h):
   the body of the "commands" block CMD becomes the command list of every
   breakpoint ARGS names.  */
static int
breakpoint_commands_from_control (const char *args, struct command_line *cmd)
{
  commands_command_1 (args, cmd->body_count > 0 ? cmd->bodies[0] : nullptr, 0);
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
  breakpoint_commands_hook = breakpoint_commands_from_control;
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
