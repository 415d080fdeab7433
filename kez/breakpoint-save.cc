/* Saving the user's breakpoints as a command script that recreates
   them.  */

#include "defs.h"
#include "breakpoint.h"
#include "cleanups.h"
#include "init.h"
#include "tracepoint.h"
#include "tracepoint-actions.h"
#include "ui-file.h"
#include "ui-out.h"
#include "utils.h"
#include "cli/cli-decode.h"
#include "command-lines.h"

#include <cerrno>
#include <cstring>
#include <readline/tilde.h>
#include <string>

// Writes breakpoints as debugger commands that make them again when the script is sourced.
// save_breakpoints_to_file first scans breakpoint_list, so that an empty selection leaves the file
// system untouched, and then writes for each breakpoint its creation command followed by the lines
// that adjust it. Those lines say $bpnum, the number of the breakpoint made last, so they work
// whatever numbers the new session hands out, but only if they directly follow the creation
// command. The two save subcommands differ just in the filter they pass.
static struct cmd_list_element *save_commands;

static int
is_watchpoint (const struct breakpoint *b)
{
  return (b->type == bp_watchpoint || b->type == bp_hardware_watchpoint
	  || b->type == bp_read_watchpoint || b->type == bp_access_watchpoint);
}

/* Whether the script can recreate B: the kinds whose creation command
   is known.  */
static int
recreatable (const struct breakpoint *b)
{
  if (b->ops->print_recreate != nullptr)
    return 1;
  // Each kind accepted here needs a case in print_recreate, whose default raises an internal
  // error.
  switch (b->type)
    {
    case bp_breakpoint:
    case bp_hardware_breakpoint:
    case bp_zorv_ifunc_resolver:
    case bp_dprintf:
    case bp_watchpoint:
    case bp_hardware_watchpoint:
    case bp_read_watchpoint:
    case bp_access_watchpoint:
    case bp_tracepoint:
    case bp_fast_tracepoint:
    case bp_static_tracepoint:
      return 1;
    default:
      return 0;
    }
}

/* The creation command of B.  */
static void
print_recreate (struct breakpoint *b, struct ui_file *fp)
{
  /* A kind with its own command (the catchpoints).  */
  if (b->ops->print_recreate != nullptr)
    {
      // The hook must leave the line open, because the thread, the task and the newline are added
      // after it.
      b->ops->print_recreate (b, fp);
      if (b->thread != -1)
	stream_printf (fp, " thread %d", b->thread);
      if (b->task != 0)
	stream_printf (fp, " task %d", b->task);
      stream_printf (fp, "\n");
      return;
    }
  switch (b->type)
    {
    case bp_breakpoint:
    case bp_hardware_breakpoint:
    /* Waiting at an indirect function's selector, it is a breakpoint on
       that function.  */
    case bp_zorv_ifunc_resolver:
      {
	// The type picks the hardware or software command and the disposition its temporary form: a
	// hardware breakpoint with disp_del becomes "thbreak".
	const char *command
	  = b->type == bp_hardware_breakpoint
	      ? (b->disposition == disp_del ? "thbreak" : "hbreak")
	      : (b->disposition == disp_del ? "tbreak" : "break");
	stream_printf (fp, "%s %s", command, b->location_text);
      }
      break;
    case bp_tracepoint:
    case bp_fast_tracepoint:
    case bp_static_tracepoint:
      stream_printf (fp, "%s %s",
		     b->type == bp_fast_tracepoint     ? "ftrace"
		     : b->type == bp_static_tracepoint ? "strace"
						       : "trace",
		     b->location_text);
      break;
    case bp_dprintf:
      // Nothing is put between the two strings, so extra_text has to bring its own separator.
      stream_printf (fp, "dprintf %s%s", b->location_text,
		     b->extra_text != nullptr ? b->extra_text : "");
      break;
    // Both kinds are written as "watch"; the script does not record which of them was in use.
    case bp_watchpoint:
    case bp_hardware_watchpoint:
      stream_printf (fp, "watch %s", watchpoint_exp_text (b));
      break;
    case bp_read_watchpoint:
      stream_printf (fp, "rwatch %s", watchpoint_exp_text (b));
      break;
    case bp_access_watchpoint:
      stream_printf (fp, "awatch %s", watchpoint_exp_text (b));
      break;
    default:
      raise_internal_error (__FILE__, __LINE__,
			    "print_recreate: unexpected breakpoint kind %d",
			    (int) b->type);
    }
  // The mask belongs on the creation line. It is padded to 16 digits, so 0xffffff00 is written as
  // 0x00000000ffffff00.
  if (is_watchpoint (b) && watchpoint_mask (b) != 0)
    stream_printf (fp, " mask 0x%016llx",
		   (unsigned long long) watchpoint_mask (b));
  if (b->thread != -1)
    stream_printf (fp, " thread %d", b->thread);
  if (b->task != 0)
    stream_printf (fp, " task %d", b->task);
  stream_printf (fp, "\n");
  if (is_tracepoint (b))
    {
      const struct tracepoint *tp = (const struct tracepoint *) b;
      // The command names no tracepoint, so it has to come right after the line that creates it.
      if (tp->pass_count != 0)
	stream_printf (fp, "  passcount %d\n", tp->pass_count);
    }
}

static void
save_breakpoints_to_file (const char *filename, int from_tty,
			  int (*filter) (const struct breakpoint *))
{
  if (filename == nullptr || *filename == '\0')
    raise_error ("Argument required (file name in which to save)");

  // The first pass only sets two flags: whether there is anything to write, and whether trace
  // variables and the default collection must go with it.
  int any = 0, trace_extras = 0;
  for (struct breakpoint *b = breakpoint_list; b != nullptr; b = b->next)
    if (b->number > 0 && (filter == nullptr || filter (b)))
      {
	if (recreatable (b))
	  any = 1;
	if (is_tracepoint (b))
	  trace_extras = 1;
      }
  // Returning before the file is opened matters, since opening with "w" would empty an existing
  // file.
  if (!any)
    {
      emit_warning ("Nothing to save.");
      return;
    }

  char *expanded = tilde_expand (filename);
  // From here on the cleanups free the name and, once it is open, the stream, on errors as well as
  // at the end.
  struct cleanup *old = cleanup_push_xfree (expanded);
  struct ui_file *fp = stream_open_file (expanded, "w");
  if (fp == nullptr)
    raise_error ("Unable to open file '%s' for saving (%s)", expanded,
		 strerror (errno));
  cleanup_push_stream_delete (fp);

  // Trace variables come first, so that they exist when the conditions and actions that may use
  // them are read back.
  if (trace_extras)
    trace_variables_save (fp);

  for (struct breakpoint *b = breakpoint_list; b != nullptr; b = b->next)
    {
      if (b->number <= 0 || (filter != nullptr && !filter (b))
	  || !recreatable (b))
	continue;
      print_recreate (b, fp);
      // The condition goes on a line of its own, for example "condition $bpnum x > 3".
      if (b->condition_text != nullptr)
	stream_printf (fp, "  condition $bpnum %s\n", b->condition_text);
      if (b->ignore_count != 0)
	stream_printf (fp, "  ignore $bpnum %d\n", b->ignore_count);
      // A dprintf's creation command already carries its format and arguments, so its command list
      // is not written again.
      if (b->type != bp_dprintf && b->commands != nullptr
	  && b->commands->commands != nullptr)
	{
	  /* A tracepoint's lines are its actions.  */
	  stream_printf (fp,
			 is_tracepoint (b) ? "  actions\n" : "  commands\n");
	  // print_command_block writes only to a ui_out, so the current one is pointed at the file for
	  // the block. The cleanup restores it, even after an error, before "end" is written straight
	  // to the stream.
	  if (out_redirect (current_uiout, fp) < 0)
	    raise_error ("Cannot write the commands of breakpoint %d.",
			 b->number);
	  struct cleanup *redirect
	    = cleanup_push_out_redirect_pop (current_uiout);
	  print_command_block (current_uiout, b->commands->commands, 2);
	  cleanup_run_to (redirect);
	  stream_printf (fp, "  end\n");
	}
      /* Only this breakpoint: "disable" alone would disable every
	 breakpoint the script made before it.  */
      if (b->enable_state == bp_disabled)
	stream_printf (fp, "disable $bpnum\n");
      // Locations count from 1, as in the listing, so a disabled second one gives "disable
      // $bpnum.2". This relies on the location text resolving to the same places in the same order
      // when the script is read.
      if (!is_watchpoint (b) && b->loc != nullptr && b->loc->next != nullptr)
	{
	  int n = 1;
	  for (struct bp_location *loc = b->loc; loc != nullptr;
	       loc = loc->next, n++)
	    if (!loc->enabled)
	      stream_printf (fp, "disable $bpnum.%d\n", n);
	}
    }

  /* The collection every tracepoint adds to its own actions.  */
  if (trace_extras)
    {
      // The line comes back with its command word, which is cut off here: "collect $regs" turns
      // into "set default-collect $regs".
      std::string collect = default_collect_line ();
      if (!collect.empty ())
	stream_printf (fp, "set default-collect %s\n",
		       collect.c_str () + strlen ("collect "));
    }

  // The message uses the expanded name, so it must precede the cleanup that frees it.
  if (from_tty)
    stdout_printf ("Saved to file '%s'.\n", expanded);
  cleanup_run_to (old);
}

static void
save_breakpoints_command (char *args, int from_tty)
{
  save_breakpoints_to_file (args, from_tty, nullptr);
}

static void
save_tracepoints_command (char *args, int from_tty)
{
  // is_tracepoint as the filter leaves out all other kinds, and the file gets the trace variables
  // and default collection too.
  save_breakpoints_to_file (args, from_tty, is_tracepoint);
}

static void
save_command (char *, int)
{
  stdout_printf ("\"save\" must be followed by the name of a save "
		 "subcommand.\n");
  print_cmd_help_list (save_commands, "save ", -1, stdout_stream);
}

void
_initialize_breakpoint_save (void)
{
  // The subcommands below are added to save_commands, the list this prefix searches; "save"
  // without one of them runs save_command.
  install_prefix_cmd ("save", COMMAND_SUPPORT, save_command,
		      "Save breakpoint definitions as a script.",
		      &save_commands, "save ", 0, &top_commands);
  install_cmd ("breakpoints", COMMAND_BREAKPOINTS, save_breakpoints_command,
	       "Save current breakpoint definitions as a script.\n"
	       "This includes all types of breakpoints (breakpoints, "
	       "watchpoints,\ncatchpoints, tracepoints).  Use the 'source' "
	       "command in another debug\nsession to restore them.",
	       &save_commands);
  install_cmd ("tracepoints", COMMAND_TRACEPOINTS, save_tracepoints_command,
	       "Save current tracepoint definitions as a script.\n"
	       "Use the 'source' command in another debug session to restore "
	       "them.",
	       &save_commands);
}
