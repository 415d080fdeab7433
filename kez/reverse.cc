/* The reverse execution commands, which run an ordinary execution command
   backwards on a target that can, and the user bookmarks of positions in
   the execution history.  */

#include "defs.h"
#include "pager.h"
#include "init.h"
#include "frame.h"
#include "inferior-list.h"
#include "kezarch.h"
#include "regcache.h"
#include "symtab.h"
#include "target.h"
#include "top-access.h"
#include "ui-file.h"
#include "utils.h"
#include "cli/cli-args.h"
#include "cli/cli-decode.h"

#include <cstring>
#include <string>
#include <vector>

/* Run the command line "FORWARD ARGS" in the reverse direction, putting
   the direction back afterwards.  */
static void
exec_reverse_once (const char *forward, const char *args, int from_tty)
{
  // A nonzero direction means execution already runs backward. Refusing here also makes the
  // unconditional reset to 0 further down correct, since the direction was certainly 0 on entry.
  if (execution_direction_get ())
    raise_error ("Already in reverse mode.  Use '%s' or 'set exec-dir "
		 "forward'.",
		 forward);
  // Both checks come before the direction changes, so neither error has anything to undo.
  if (!current_target.to_can_execute_reverse (&current_target))
    raise_error ("Target %s does not support this command.",
		 target_shortname_current ());

  // Null arguments become an empty string, because adding a null pointer to a std::string is
  // undefined. "reverse-step 3" gives "step 3", and a bare "reverse-step" gives "step " with a
  // trailing space.
  std::string line
    = std::string (forward) + " " + (args != nullptr ? args : "");
  execution_direction_set (1);
  struct exception_record rec;
  // Everything raised by the command is caught here, so that an error or a quit cannot skip the
  // reset of the direction and leave later commands running backward.
  catch_exceptions_run (&rec, EXC_MASK_ALL, [&] () {
    // The command runs from a writable copy. The iterators of a std::string leave out its
    // terminator, so a null byte is added by hand.
    std::vector<char> text (line.begin (), line.end ());
    text.push_back ('\0');
    top_level->run_command_line (text.data (), from_tty);
  });
  execution_direction_set (0);
  // A nonzero reason means the command raised something. It is passed on only now, with the
  // direction already forward again.
  if (rec.reason != 0)
    exception_raise (rec);
}

// This and the five commands after it differ only in the forward command they name. That name is
// both the command that gets run and the one suggested when the direction is already reverse.
static void
reverse_step (char *args, int from_tty)
{
  exec_reverse_once ("step", args, from_tty);
}

static void
reverse_stepi (char *args, int from_tty)
{
  exec_reverse_once ("stepi", args, from_tty);
}

static void
reverse_next (char *args, int from_tty)
{
  exec_reverse_once ("next", args, from_tty);
}

static void
reverse_nexti (char *args, int from_tty)
{
  exec_reverse_once ("nexti", args, from_tty);
}

static void
reverse_continue (char *args, int from_tty)
{
  exec_reverse_once ("continue", args, from_tty);
}

static void
reverse_finish (char *args, int from_tty)
{
  exec_reverse_once ("finish", args, from_tty);
}

/* Bookmarks.  */

struct bookmark
{
  struct bookmark *next;
  // Counts from 1, so 0 is free to mean an invalid number in goto-bookmark.
  int number;
  CORE_ADDR pc;
  struct symtab_and_line sal;
  // The target's own description of the position, handed back to it unchanged by goto-bookmark.
  // The bookmark owns it, and it is freed along with the bookmark.
  char *opaque_data;
};

// Kept in ascending number order, because new bookmarks are added at the tail.
static struct bookmark *bookmark_chain;
// The last number given out. Deleting does not lower it, so numbers are not reused: after saving 1
// and 2 and deleting 2, the next bookmark is 3.
static int bookmark_count;

// Frees B and its target data but leaves the chain alone, so the caller must unlink B first.
static void
delete_one_bookmark (struct bookmark *b)
{
  mem_free (b->opaque_data);
  mem_free (b);
}

static void
save_bookmark_command (char *args, int from_tty)
{
  kez_byte *bookmark_id
    = current_target.to_get_bookmark (&current_target, args, from_tty);
  command_no_repeat ();
  // Tested before anything is allocated or counted, so a refusal by the target uses up no number.
  if (bookmark_id == nullptr)
    raise_error ("target_get_bookmark failed.");

  // Zeroed memory leaves the next pointer null, which the append below relies on to end the chain.
  struct bookmark *b
    = (struct bookmark *) mem_zalloc_checked (sizeof (struct bookmark));
  b->number = ++bookmark_count;
  b->pc = regcache_read_pc (current_thread_regcache ());
  b->sal = find_pc_line (b->pc, 0);
  // Must follow the line lookup, whose assignment overwrites the whole structure, including this
  // field.
  b->sal.pspace = frame_program_space_of (get_selected_frame (nullptr));
  b->opaque_data = (char *) bookmark_id;

  // TAIL points at a link rather than a node, so an empty chain needs no special case: the new
  // bookmark is then stored in the chain head itself.
  struct bookmark **tail = &bookmark_chain;
  while (*tail != nullptr)
    tail = &(*tail)->next;
  *tail = b;

  stdout_printf ("Saved bookmark %d at %s\n", b->number,
		 format_target_address (target_kezarch (), b->sal.pc));
}

/* Unlink and free bookmark NUM; 1 when it existed.  */
static int
delete_bookmark_number (int num)
{
  // P is the address of the link leading to the node. With 1, 2, 3 in the chain, deleting 2 makes
  // the link inside 1 point to 3, and deleting 1 changes the chain head in the same way.
  for (struct bookmark **p = &bookmark_chain; *p != nullptr; p = &(*p)->next)
    if ((*p)->number == num)
      {
	struct bookmark *b = *p;
	*p = b->next;
	delete_one_bookmark (b);
	// Returning at once matters, as the node just removed is freed and the search must not go on
	// from it.
	return 1;
      }
  return 0;
}

static void
delete_bookmark_command (char *args, int from_tty)
{
  if (bookmark_chain == nullptr)
    {
      emit_warning ("No bookmarks.");
      return;
    }
  if (args == nullptr || *args == '\0')
    {
      // The question is asked only for interactive use; otherwise all bookmarks go without
      // confirmation.
      if (from_tty && !ask_user ("Delete all bookmarks? "))
	return;
      while (bookmark_chain != nullptr)
	{
	  struct bookmark *b = bookmark_chain;
	  // The head moves on before the node is freed, since its next pointer is unreadable
	  // afterwards.
	  bookmark_chain = b->next;
	  delete_one_bookmark (b);
	}
      return;
    }
  struct number_range_state state;
  start_number_range (&state, args);
  while (!state.finished)
    {
      int num = next_number_in_range (&state);
      // A number without a bookmark only draws a warning, and the rest of the list is still
      // processed.
      if (!delete_bookmark_number (num))
	emit_warning ("No bookmark #%d.", num);
    }
}

static void
goto_bookmark_command (char *args, int from_tty)
{
  if (args == nullptr || *args == '\0')
    raise_error ("Command requires an argument.");

  // These words name positions only the target knows, so the text goes straight to it and no saved
  // bookmark is consulted.
  if (strncmp (args, "start", strlen ("start")) == 0
      || strncmp (args, "begin", strlen ("begin")) == 0
      || strncmp (args, "end", strlen ("end")) == 0)
    {
      current_target.to_goto_bookmark (&current_target, (kez_byte *) args,
				       from_tty);
      return;
    }
  if (args[0] == '\'' || args[0] == '"')
    {
      size_t len = strlen (args);
      // The length test catches a lone quote character, which would otherwise count as its own
      // closing quote.
      if (len < 2 || args[len - 1] != args[0])
	raise_error ("Unbalanced quotes: %s", args);
      // The text is passed on with its quotes still in place.
      current_target.to_goto_bookmark (&current_target, (kez_byte *) args,
				       from_tty);
      return;
    }

  // Parsing works through a separate cursor, so ARGS still holds the full text for the error
  // messages.
  const char *cursor = args;
  int num = parse_number_arg (&cursor);
  if (num == 0)
    raise_error ("goto-bookmark: invalid bookmark number '%s'.", args);
  for (struct bookmark *b = bookmark_chain; b != nullptr; b = b->next)
    if (b->number == num)
      {
	current_target.to_goto_bookmark (
	  &current_target, (kez_byte *) b->opaque_data, from_tty);
	return;
      }
  raise_error ("goto-bookmark: no bookmark found for '%s'.", args);
}

static void
info_bookmarks_command (char *args, int)
{
  if (bookmark_chain == nullptr)
    {
      stdout_printf ("No bookmarks.\n");
      return;
    }
  struct kezarch *arch = target_kezarch ();
  // Shared by the full listing and the selective one, so both print the same format.
  auto show = [arch] (struct bookmark *b) {
    stdout_printf ("   %d       %s    '%s'\n", b->number,
		   format_target_address (arch, b->pc), b->opaque_data);
  };
  if (args == nullptr || *args == '\0')
    {
      for (struct bookmark *b = bookmark_chain; b != nullptr; b = b->next)
	show (b);
      return;
    }
  struct number_range_state state;
  start_number_range (&state, args);
  while (!state.finished)
    {
      int num = next_number_in_range (&state);
      struct bookmark *b = bookmark_chain;
      // Ends with B null when no bookmark has this number.
      while (b != nullptr && b->number != num)
	b = b->next;
      if (b != nullptr)
	show (b);
      else if (num > 0)
	stdout_printf ("No bookmark #%d\n", num);
    }
}

void
_initialize_reverse (void)
{
  install_top_cmd (
    "reverse-step", COMMAND_RUNNING, reverse_step,
    "Step program backward until it reaches the beginning of "
    "another source line.\nArgument N means do this N times (or "
    "till program stops for another reason).");
  install_top_alias ("rs", "reverse-step", COMMAND_RUNNING, 1);

  install_top_cmd (
    "reverse-next", COMMAND_RUNNING, reverse_next,
    "Step program backward, proceeding through subroutine "
    "calls.\nLike the \"reverse-step\" command as long as "
    "subroutine calls do not happen;\nwhen they do, the call is "
    "treated as one instruction.\nArgument N means do this N "
    "times (or till program stops for another reason).");
  install_top_alias ("rn", "reverse-next", COMMAND_RUNNING, 1);

  install_top_cmd ("reverse-stepi", COMMAND_RUNNING, reverse_stepi,
		   "Step backward exactly one instruction.\nArgument N means "
		   "do this N times (or till program stops for another "
		   "reason).");
  install_top_alias ("rsi", "reverse-stepi", COMMAND_RUNNING, 0);

  install_top_cmd ("reverse-nexti", COMMAND_RUNNING, reverse_nexti,
		   "Step backward one instruction, but proceed through called "
		   "subroutines.\nArgument N means do this N times (or till "
		   "program stops for another reason).");
  install_top_alias ("rni", "reverse-nexti", COMMAND_RUNNING, 0);

  install_top_cmd ("reverse-continue", COMMAND_RUNNING, reverse_continue,
		   "Continue program being debugged but run it in reverse.\n"
		   "If proceeding from breakpoint, a number N may be used as "
		   "an argument,\nwhich means to set the ignore count of that "
		   "breakpoint to N - 1 (so that\nthe breakpoint won't break "
		   "until the Nth time it is reached).");
  install_top_alias ("rc", "reverse-continue", COMMAND_RUNNING, 0);

  install_top_cmd ("reverse-finish", COMMAND_RUNNING, reverse_finish,
		   "Execute backward until just before selected stack frame "
		   "is called.");

  install_top_cmd ("bookmark", COMMAND_BOOKMARK, save_bookmark_command,
		   "Set a bookmark in the program's execution history.\n"
		   "A bookmark represents a point in the execution history \n"
		   "that can be returned to at a later point in the debug "
		   "session.");
  // Registered among the "delete" subcommands, so the same word saves a bookmark at top level and
  // removes one after "delete".
  install_cmd ("bookmark", COMMAND_BOOKMARK, delete_bookmark_command,
	       "Delete a bookmark from the bookmark list.\n"
	       "Argument is a bookmark number or numbers,\n"
	       " or no argument to delete all bookmarks.\n",
	       &delete_subcommands);
  install_top_cmd ("goto-bookmark", COMMAND_BOOKMARK, goto_bookmark_command,
		   "Go to an earlier-bookmarked point in the program's "
		   "execution history.\n"
		   "Argument is the bookmark number of a bookmark saved "
		   "earlier by using \n"
		   "the 'bookmark' command, or the special arguments:\n"
		   "  start (beginning of recording)\n"
		   "  end   (end of recording)\n");
  install_info_cmd ("bookmarks", info_bookmarks_command,
		    "Status of user-settable bookmarks.\n"
		    "Bookmarks are user-settable markers representing a point "
		    "in the \nexecution history that can be returned to later "
		    "in the same debug \nsession.");
}
