/* Inferiors: the list, the current inferior, their data slots and the
   inferior commands.  */
#include "inferior.h"
#include "utils.h"
#include "ui-file.h"
#include "ui-out.h"
#include "cleanups.h"
#include "continuations.h"
#include "observers.h"
#include "program-environment.h"
#include "target.h"
#include "exec.h"
#include "symfile.h"
#include "thread.h"
#include "kezarch.h"
#include "expression.h"
#include "registry.h"
#include "stack.h"
#include "frame.h"
#include "pager.h"
#include "kez_bfd.h"
#include "target-descriptions.h"
#include <libiberty.h>
#include "common/thread-identity.h"
#include "cli/cli-args.h"
#include "cli/cli-decode.h"
#include "breakpoint.h"
#include "solib.h"

#include <readline/tilde.h>

#include <string>
#include <vector>

/* The clean-up that makes an inferior current again, with the thread that
   was current.  */
struct restore_inferior_state
{
  // Compared by address with the listed records and not dereferenced, because the record may be
  // gone by the time the clean-up runs.
  struct inferior *inf;
  struct ptid ptid;
};

static void
restore_inferior (void *arg)
{
  struct restore_inferior_state *state = (struct restore_inferior_state *) arg;
  /* The inferior may have been removed meanwhile.  */
  for (struct inferior *inf = inferior_list; inf != nullptr; inf = inf->next)
    if (inf == state->inf)
      {
	// Reached only when the saved inferior is still listed. If it is not, the current inferior
	// stays as it is and only the thread is switched back.
	set_current_inferior (inf);
	break;
      }
  switch_to_thread (state->ptid);
}

struct cleanup *
cleanup_push_restore_inferior (void)
{
  // On the heap because the clean-up outlives this call. The function passed last deletes it
  // through its real type, which a void pointer could not do.
  struct restore_inferior_state *state = new restore_inferior_state;
  state->inf = inferior_current ();
  state->ptid = inferior_ptid;
  return cleanup_push_with_dtor (restore_inferior, state, [] (void *arg) {
    delete (struct restore_inferior_state *) arg;
  });
}

static void
do_free_so (void *arg)
{
  // Adapts so_record_free to the void pointer signature of clean-ups. The chain takes over the
  // duty to free the record, so the caller must not free it as well while the clean-up is pending.
  so_record_free ((struct so_list *) arg);
}

struct cleanup *
cleanup_push_free_so (struct so_list *so)
{
  return cleanup_push (do_free_so, so);
}

static void
do_clear_stop_actions (void *)
{
  stop_actions_clear ();
}

struct cleanup *
cleanup_push_clear_stop_actions (void)
{
  return cleanup_push (do_clear_stop_actions, nullptr);
}

/* ------------------------------------------------------------------ */
/* Data slots.  */

/* ------------------------------------------------------------------ */
/* The list.  */

struct inferior *
add_inferior_with_spaces (void)
{
  // Made before the inferior, but attached only after inferior_add returns. Observers of the
  // addition therefore still see null pspace and aspace fields.
  struct program_space *pspace
    = program_space_add (address_space_maybe_new ());
  struct inferior *inf = inferior_add (0);
  inf->pspace = pspace;
  // Taken from the program space rather than from a second address_space_maybe_new call, so that
  // the inferior and its program space agree on one address space.
  inf->aspace = pspace->aspace;
  struct kezarch_info info;
  kezarch_info_init (&info);
  inf->kezarch = kezarch_find_by_info (info);
  /* A build without any architecture support has none to give.  */
  if (target_kezarch_if_any () != nullptr)
    kez_assert (inf->kezarch != NULL);
  return inf;
}

static void
free_inferior (struct inferior *inf)
{
  // Continuations and slots go first, while the other fields of the record are still intact for
  // the slot functions, which are handed the inferior. The argument vector and the program space
  // are not freed here, as the record does not own them.
  inferior_continuations_discard (inf);
  inferior_slots_free (inf);
  mem_free (inf->args);
  mem_free (inf->terminal);
  environment_free (inf->environment);
  mem_free (inf->private_data);
  mem_free (inf);
}

/* Unlink INF, notify the observers and free it.  */
static void
delete_inferior_record (struct inferior *inf, int silent)
{
  // Does nothing for an inferior without a process, which is the case for the records that
  // inferiors_prune and remove_inferior_command pass in.
  delete_threads_of_pid (inf->pid, silent);
  struct inferior **link;
  // LINK points at the pointer that leads to the record, so the head needs no special case. With
  // the list 3, 2, 1, deleting 2 stops at the next field of 3 and makes it point to 1; deleting 3
  // changes inferior_list itself.
  for (link = &inferior_list; *link != nullptr; link = &(*link)->next)
    if (*link == inf)
      {
	*link = inf->next;
	break;
      }
  // Placed between unlinking and freeing: observers can still read INF, but a walk of the list no
  // longer finds it.
  observer_notify_inferior_removed (inf);
  free_inferior (inf);
}

void
inferior_delete (int pid)
{
  // PID must not be 0, which the lookup asserts against. An unknown process is quietly ignored.
  struct inferior *inf = find_inferior_pid (pid);
  if (inf == nullptr)
    return;
  // INF is freed by this call, so the message below uses the PID argument and not the record.
  delete_inferior_record (inf, 0);
  if (print_inferior_events)
    stdout_printf ("[Inferior %d exited]\n", pid);
}

void
inferior_delete_silent (int pid)
{
  struct inferior *inf = find_inferior_pid (pid);
  if (inf != nullptr)
    delete_inferior_record (inf, 1);
}

void
inferior_list_reset (void)
{
  // Drops the records directly: unlike delete_inferior_record, this neither deletes threads nor
  // notifies the removal observers.
  struct inferior *inf = inferior_list;
  while (inf != nullptr)
    {
      struct inferior *next = inf->next;
      free_inferior (inf);
      inf = next;
    }
  inferior_list = nullptr;
  // Done once the list is empty, so that restarting at 1 cannot duplicate the number of a listed
  // inferior.
  inferior_numbers_restart ();
}

void
inferiors_prune (void)
{
  struct inferior *inf = inferior_list;
  while (inf != nullptr)
    {
      // Saved first because INF may be freed below.
      struct inferior *next = inf->next;
      // All three conditions are needed: the current inferior must stay valid, a record not marked
      // removable is kept for the user, and one with a process is still in use.
      if (inf != inferior_current () && inf->removable && inf->pid == 0)
	delete_inferior_record (inf, 1);
      inf = next;
    }
  // Comes after the loop, when the pruned inferiors no longer refer to their program spaces.
  program_spaces_prune ();
}

const char *
inferior_pid_text (int pid)
{
  if (pid == 0)
    return "<null>";
  return target_pid_to_str (pid);
}

/* ------------------------------------------------------------------ */
/* Commands.  */

static void
print_inferior (struct ui_out *uiout, const char *requested)
{
  // The table wants its row count up front, hence a first pass. Both passes must apply the same
  // filter, or the count would not match the rows printed.
  int count = 0;
  for (struct inferior *inf = inferior_list; inf != nullptr; inf = inf->next)
    if (list_contains_number (requested, inf->num))
      count++;
  if (count == 0)
    {
      out_message (uiout, 0, "No inferiors.\n");
      return;
    }

  // The 4 is the number of header calls that follow; a new column needs a change here, a header
  // and a field in each row.
  struct cleanup *old = out_table_begin_scoped (uiout, 4, count, "inferiors");
  out_table_header (uiout, 1, OUT_ALIGN_LEFT, "current", "");
  out_table_header (uiout, 4, OUT_ALIGN_LEFT, "number", "Num");
  out_table_header (uiout, 17, OUT_ALIGN_LEFT, "target-id", "Description");
  out_table_header (uiout, 17, OUT_ALIGN_LEFT, "exec", "Executable");
  out_table_body (uiout);

  for (struct inferior *inf = inferior_list; inf != nullptr; inf = inf->next)
    {
      if (!list_contains_number (requested, inf->num))
	continue;
      struct cleanup *row = out_tuple_begin_scoped (uiout, nullptr);
      // Fields are emitted in header order, and an absent value is skipped explicitly so that the
      // later ones keep their columns.
      if (inf == inferior_current ())
	out_field_string (uiout, "current", "*");
      else
	out_field_skip (uiout, "current");
      out_field_int (uiout, "number", inf->num);
      out_field_string (uiout, "target-id", inferior_pid_text (inf->pid));
      if (inf->pspace != nullptr && inf->pspace->exec_filename != nullptr)
	out_field_string (uiout, "exec", inf->pspace->exec_filename);
      else
	out_field_skip (uiout, "exec");
      // The vfork notes are extra lines inside the same row, not columns, and appear only while
      // the link is set.
      if (inf->vfork_parent != nullptr)
	{
	  out_text (uiout, "\n\tis vfork child of inferior ");
	  out_field_int (uiout, "vfork-parent", inf->vfork_parent->num);
	}
      if (inf->vfork_child != nullptr)
	{
	  out_text (uiout, "\n\tis vfork parent of inferior ");
	  out_field_int (uiout, "vfork-child", inf->vfork_child->num);
	}
      out_text (uiout, "\n");
      // Closes this row before the next one opens; the table itself is closed by the outer
      // clean-up after the loop.
      cleanup_run_to (row);
    }
  cleanup_run_to (old);
}

static void
info_inferiors_command (char *args, int)
{
  print_inferior (current_uiout, args);
}

/* Make INF and its program space current, with no thread selected.  */
static void
switch_to_inferior_no_thread (struct inferior *inf)
{
  set_current_inferior (inf);
  switch_to_thread (null_ptid);
  set_current_program_space (inf->pspace);
}

static void
inferior_command (char *args, int)
{
  int num = (int) eval_string_to_long (args != nullptr ? args : "");
  struct inferior *inf = find_inferior_by_number (num);
  if (inf == nullptr)
    raise_error ("Inferior ID %d not known.", num);

  stdout_printf_paged ("[Switching to inferior %d [%s] (%s)]\n", inf->num,
		       inferior_pid_text (inf->pid),
		       inf->pspace != nullptr
			   && inf->pspace->exec_filename != nullptr
			 ? inf->pspace->exec_filename
			 : "<noexec>");

  if (inf->pid != 0)
    {
      // If the selected thread already belongs to this process it stays selected. With thread 3 of
      // the process selected, naming its inferior again does not jump to another thread.
      if (inf->pid != inferior_ptid.pid)
	{
	  struct thread_record *tp = thread_first_of_pid (inf->pid);
	  // Raised before the current inferior or program space is changed, so a failure here leaves
	  // both as they were.
	  if (tp == nullptr)
	    raise_error ("Inferior has no threads.");
	  switch_to_thread (tp->ptid);
	}
      set_current_inferior (inf);
      set_current_program_space (inf->pspace);
      stdout_printf_paged ("[Switching to thread %d (%s)] ",
			   thread_number_for_ptid (inferior_ptid),
			   target_ptid_to_string (inferior_ptid));
      // A frame is fetched and printed only for a stopped thread; a running one gets just the
      // note.
      if (is_running (inferior_ptid))
	stdout_printf_paged ("(running)\n");
      else
	{
	  stdout_printf_paged ("\n");
	  frame_print_guarded (get_selected_frame (nullptr), 1, SRC_AND_LOC,
			       1);
	}
    }
  else
    switch_to_inferior_no_thread (inf);
}

/* The words of ARGS, split like a shell command line.  */
static std::vector<std::string>
split_words (const char *args)
{
  std::vector<std::string> words;
  if (args == nullptr)
    return words;
  char **argv = split_args_checked (args);
  if (argv == nullptr)
    return words;
  for (char **p = argv; *p != nullptr; p++)
    words.push_back (*p);
  // The words were copied into strings above, so the vector can go before they are returned.
  freeargv (argv);
  return words;
}

static std::string
tilde_expanded (const std::string &word)
{
  char *expanded = tilde_expand (word.c_str ());
  // Readline returns an allocated string that the caller must release with free, hence the copy.
  std::string result (expanded);
  free (expanded);
  return result;
}

static void
add_inferior_command (char *args, int from_tty)
{
  int copies = 1;
  std::string exec;
  bool have_exec = false;

  // All words are parsed before anything is created, so an error in a later one adds no inferior.
  std::vector<std::string> words = split_words (args);
  for (size_t i = 0; i < words.size (); i++)
    {
      if (words[i][0] != '-')
	raise_error ("Invalid argument");
      if (words[i] == "-copies")
	{
	  // Steps on to the option's value, which the loop increment then passes. For "-copies 2 -exec
	  // prog", index 0 consumes 1, and index 2 consumes 3.
	  if (++i >= words.size ())
	    raise_error ("No argument to -copies");
	  copies = (int) eval_string_to_long (words[i].c_str ());
	}
      else if (words[i] == "-exec")
	{
	  if (++i >= words.size ())
	    raise_error ("No argument to -exec");
	  exec = tilde_expanded (words[i]);
	  have_exec = true;
	}
    }

  // The loop may make each new inferior current in order to load its file; this puts the user's
  // selection back at the end.
  struct cleanup *old = cleanup_push_restore_space_and_thread ();
  for (int i = 0; i < copies; i++)
    {
      struct inferior *inf = add_inferior_with_spaces ();
      stdout_printf_paged ("Added inferior %d\n", inf->num);
      if (have_exec)
	{
	  // The executable and its symbols are to be loaded for the new inferior, so its program space
	  // has to be current first. Without -exec no switch is made.
	  switch_to_inferior_no_thread (inf);
	  exec_file_attach (exec.c_str (), from_tty);
	  main_symbol_file_load (exec.c_str (), from_tty);
	}
    }
  cleanup_run_to (old);
}

static void
clone_inferior_command (char *args, int)
{
  int copies = 1;
  struct inferior *orginf = nullptr;

  std::vector<std::string> words = split_words (args);
  for (size_t i = 0; i < words.size (); i++)
    {
      if (words[i][0] == '-')
	{
	  if (words[i] == "-copies")
	    {
	      if (++i >= words.size ())
		raise_error ("No argument to -copies");
	      copies = (int) eval_string_to_long (words[i].c_str ());
	      // Zero passes and simply clones nothing.
	      if (copies < 0)
		raise_error ("Invalid copies number");
	    }
	}
      else
	{
	  // Only one inferior can be cloned at a time: "clone-inferior 1 2" stops here at the second
	  // number, whereas "-copies 2 1" makes two clones of inferior 1.
	  if (orginf != nullptr)
	    raise_error ("Invalid argument");
	  int num = (int) eval_string_to_long (words[i].c_str ());
	  orginf = find_inferior_by_number (num);
	  if (orginf == nullptr)
	    raise_error ("Inferior ID %d not known.", num);
	}
    }
  // Settled before the loop, because the loop makes each clone current; looking it up there would
  // copy the previous clone instead.
  if (orginf == nullptr)
    orginf = inferior_current ();

  struct cleanup *old = cleanup_push_restore_space_and_thread ();
  for (int i = 0; i < copies; i++)
    {
      struct program_space *pspace
	= program_space_add (address_space_maybe_new ());
      struct inferior *inf = inferior_add (0);
      inf->pspace = pspace;
      inf->aspace = pspace->aspace;
      // Architecture and target description come from the original, instead of the default lookup
      // that add_inferior_with_spaces makes.
      inf->kezarch = orginf->kezarch;
      inferior_tdesc_info_copy (inf, orginf);
      stdout_printf_paged ("Added inferior %d.\n", inf->num);
      // The clone becomes current, with no thread selected, before the contents of the original's
      // program space are copied into its own.
      set_current_inferior (inf);
      switch_to_thread (null_ptid);
      program_space_clone (pspace, orginf->pspace);
    }
  cleanup_run_to (old);
}

static void
remove_inferior_command (char *args, int)
{
  if (args == nullptr || *args == '\0')
    raise_error ("Requires an argument (inferior id(s) to remove)");

  struct number_range_state state;
  start_number_range (&state, args);
  while (!state.finished)
    {
      // Each bad number gets a warning and the walk goes on. For "1 2 3" with 1 current and 3
      // live, only 2 is removed.
      int num = next_number_in_range (&state);
      struct inferior *inf = find_inferior_by_number (num);
      if (inf == nullptr)
	{
	  emit_warning ("Inferior ID %d not known.", num);
	  continue;
	}
      // Deleting the current inferior would leave inferior_current returning a freed record.
      if (inf == inferior_current ())
	{
	  emit_warning ("Can not remove current symbol inferior %d.", num);
	  continue;
	}
      // A live inferior has to be killed or detached first; deleting its record would not end the
      // process.
      if (inf->pid != 0)
	{
	  emit_warning ("Can not remove active inferior %d.", num);
	  continue;
	}
      delete_inferior_record (inf, 1);
    }
  // Once for the whole list, after the removed inferiors have let go of their program spaces.
  program_spaces_prune ();
}

/* The common walk of "kill inferiors" and "detach inferiors".  */
static void
for_each_listed_inferior_with_threads (const char *args, int from_tty,
				       bool kill)
{
  struct number_range_state state;
  start_number_range (&state, args);
  while (!state.finished)
    {
      int num = next_number_in_range (&state);
      struct inferior *inf = find_inferior_by_number (num);
      if (inf == nullptr)
	{
	  emit_warning ("Inferior ID %d not known.", num);
	  continue;
	}
      // Null stands for both cases, no process and a process without known threads, and one
      // warning serves for the two.
      struct thread_record *tp
	= inf->pid != 0 ? thread_first_of_pid (inf->pid) : nullptr;
      if (tp == nullptr)
	{
	  emit_warning ("Inferior ID %d has no threads.", num);
	  continue;
	}
      // The kill and the detach take no inferior as argument; they act on what is selected, so
      // thread and inferior are set first. The earlier selection is not put back here.
      switch_to_thread (tp->ptid);
      set_current_inferior (inf);
      if (kill)
	target_kill ();
      else
	detach_command_run (nullptr, from_tty);
    }
}

static void
kill_inferior_command (char *args, int from_tty)
{
  if (args == nullptr || *args == '\0')
    raise_error ("Requires argument (inferior id(s) to kill)");
  for_each_listed_inferior_with_threads (args, from_tty, true);
  // Closes the files that BFD holds open in its cache, so that the debugger does not keep the
  // killed program's executable open; BFD reopens a file when it is next needed.
  bfd_cache_close_all ();
}

static void
detach_inferior_command (char *args, int from_tty)
{
  if (args == nullptr || *args == '\0')
    raise_error ("Requires argument (inferior id(s) to detach)");
  for_each_listed_inferior_with_threads (args, from_tty, false);
}

static void
show_print_inferior_events (struct ui_file *file, int,
			    struct cmd_list_element *, const char *value)
{
  stream_printf (file, "Printing of inferior events is %s.\n", value);
}

/* The "inferiors" sub-commands of "kill" and "detach", added to their
   lists when those prefix commands exist.  */
static void
install_inferiors_subcommand (const char *prefix, cmd_plain_ftype *handler,
			      const char *doc)
{
  // A local copy, because the lookup takes the address of the pointer and may move it.
  const char *word = prefix;
  struct cmd_list_element *c
    = find_cmd_in_list (&word, top_commands, nullptr, 1);
  // The order matters: the ambiguous marker is not a real command, so it must be ruled out before
  // prefixlist is read. A command without sub-commands is left alone.
  if (c == nullptr || c == CMD_LIST_AMBIGUOUS || c->prefixlist == nullptr)
    return;
  install_cmd ("inferiors", COMMAND_RUNNING, handler, doc, c->prefixlist);
}

void
inferiors_init (void)
{
  // The debugger relies on there being a current inferior, so one without a process is made at
  // start-up. It is number 1 provided none was added before.
  struct inferior *inf = inferior_add (0);
  set_current_inferior (inf);
  // The current program space must already exist, as its address space is read right after.
  inf->pspace = current_program_space;
  inf->aspace = current_program_space->aspace;

  install_info_cmd ("inferiors", info_inferiors_command,
		    "IDs of specified inferiors (all inferiors if no "
		    "argument).");

  struct cmd_list_element *c
    = install_top_cmd ("add-inferior", COMMAND_NONE, add_inferior_command,
		       "Add a new inferior.\n"
		       "Usage: add-inferior [-copies <N>] [-exec <FILENAME>]\n"
		       "N is the optional number of inferiors to add, default "
		       "is 1.\n"
		       "FILENAME is the file name of the executable to use\n"
		       "as main program.");
  // Completes file names, for the value of -exec.
  cmd_set_completer (c, file_name_completer);

  install_top_cmd ("remove-inferiors", COMMAND_NONE, remove_inferior_command,
		   "Remove inferior ID (or list of IDs).\n"
		   "Usage: remove-inferiors ID...");

  install_top_cmd ("clone-inferior", COMMAND_NONE, clone_inferior_command,
		   "Clone inferior ID.\n"
		   "Usage: clone-inferior [-copies <N>] [ID]\n"
		   "Add N copies of inferior ID.  The new inferior has the "
		   "same\n"
		   "executable loaded as the copied inferior.  If -copies is "
		   "not specified,\n"
		   "adds 1 copy.  If ID is not specified, it is the current "
		   "inferior\n"
		   "that is cloned.");

  // These two take effect only if "detach" and "kill" are already registered as prefix commands;
  // otherwise they are skipped without a message.
  install_inferiors_subcommand ("detach", detach_inferior_command,
				"Detach from inferior ID (or list of IDS).");
  install_inferiors_subcommand ("kill", kill_inferior_command,
				"Kill inferior ID (or list of IDs).");

  install_top_cmd ("inferior", COMMAND_RUNNING, inferior_command,
		   "Use this command to switch between inferiors.\n"
		   "The new inferior ID must be currently known.");

  // The setting writes the flag directly. It governs the bracketed messages about new, exited and
  // detached inferiors, not the observer notifications.
  install_setshow_boolean_cmd ("inferior-events", COMMAND_NONE,
			       &print_inferior_events,
			       "Set printing of inferior events (e.g., "
			       "inferior start and exit).",
			       "Show printing of inferior events (e.g., "
			       "inferior start and exit).",
			       nullptr, nullptr, show_print_inferior_events,
			       &set_print_commands, &show_print_commands);
}
