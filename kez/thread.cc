/* The thread list: adding, deleting and finding threads, their states,
   and the change of a thread's identity.  */

#include "defs.h"
#include "init.h"
#include "thread.h"
#include "infrun.h"
#include "common/thread-identity.h"
#include "frame.h"
#include "inferior.h"
#include "observers.h"
#include "pager.h"
#include "target.h"
#include "utils.h"
#include "keztypes.h"
#include "value.h"
#include "cli/cli-decode.h"
#include "cli/cli-args.h"
#include "cleanups.h"
#include "expression.h"
#include "stack.h"
#include "top-access.h"
#include "ui-out.h"

#include <regex.h>
#include <string>
#include <unordered_map>
#include <vector>

#include <libiberty.h>

/* "$_thread": the current thread's number, 0 without one.  */
static struct value *
thread_id_make_value (struct kezarch *arch, struct internalvar *, void *)
{
  int num = 0;
  if (!thread_id_equal (inferior_ptid, null_ptid))
    num = thread_number_for_ptid (inferior_ptid);
  return value_from_integer (builtin_type (arch)->int_type, num);
}

static const struct internalvar_compute_ops thread_funcs = {
  thread_id_make_value,
  nullptr,
  nullptr,
};

static void
show_print_thread_events (struct ui_file *file, int, struct cmd_list_element *,
			  const char *value)
{
  stream_printf (file, "Printing of thread events is %s.\n", value);
}

/* ------------------------------------------------------------------ */
/* Thread commands.  */

current_thread_restorer::current_thread_restorer ()
    : m_ptid (inferior_ptid), m_frame_id (null_frame_id)
{
  struct thread_record *tp = thread_by_ptid (m_ptid);
  /* Referenced first: making the selected frame may lose the target
     and delete its threads, which leaves a referenced one in place.  */
  if (tp != nullptr)
    {
      tp->refcount++;
      m_thread = tp;
    }
  if (tp != nullptr && is_stopped (m_ptid) && frames_available ())
    {
      struct exception_record rec;
      catch_exceptions_run (&rec, EXC_MASK_ALL, [&] () {
	struct stack_frame *frame = frame_selected_if_any ();
	if (frame != nullptr)
	  {
	    m_frame_id = get_frame_id (frame);
	    m_level = frame_level_of (frame);
	  }
      });
      if (rec.reason != 0)
	{
	  /* No restorer is made: the reference goes.  */
	  tp->refcount--;
	  exception_raise (rec);
	}
    }
}

current_thread_restorer::~current_thread_restorer ()
{
  /* A catcher rather than a bare C++ catch: a failure here (the target
     lost while asking whether the thread lives) runs only the cleanups
     pushed in here, not those of the command being left.  */
  struct exception_record rec;
  catch_exceptions_run (&rec, EXC_MASK_ALL, [&] () {
    if (m_thread != nullptr && thread_alive (m_thread))
      switch_to_thread (m_ptid);
    else if (m_thread == nullptr)
      switch_to_thread (null_ptid);
    /* The thread may be gone with its target: no frame to restore.  */
    if (m_level >= 0 && thread_by_ptid (inferior_ptid) != nullptr
	&& is_stopped (inferior_ptid) && frames_available ())
      {
	/* By level first, when the frame there is still the one that
	     was selected; else wherever that frame is now.  */
	struct stack_frame *frame = frame_current ();
	int count = m_level;
	while (count > 0 && frame != nullptr)
	  {
	    frame = get_prev_frame (frame);
	    count--;
	  }
	if (frame == nullptr
	    || !frame_id_eq (get_frame_id (frame), m_frame_id))
	  frame = frame_find_by_ident (m_frame_id);
	if (frame != nullptr)
	  frame_select (frame);
	else
	  {
	    frame_select (frame_current ());
	    if (m_level > 0 && !ui_out_is_mi_like_p (current_uiout))
	      {
		emit_warning ("Couldn't restore frame #%d in current "
			      "thread.  Bottom (innermost) frame selected:",
			      m_level);
		frame_print_guarded (get_selected_frame (nullptr), 1,
				     SRC_AND_LOC, 1);
	      }
	  }
      }
  });
  if (m_thread != nullptr)
    m_thread->refcount--;
}

/* The target's description of TP: text, name and extra information.  */
static std::string
thread_target_id_text (struct thread_record *tp)
{
  std::string text = target_ptid_to_string (tp->ptid);
  char *extra = current_target.to_extra_thread_info (&current_target, tp);
  const char *name = tp->name;
  char *target_name = nullptr;
  if (name == nullptr)
    name = target_name = current_target.to_thread_name (&current_target, tp);
  if (name != nullptr && extra != nullptr)
    text = string_printf ("%s \"%s\" (%s)", text.c_str (), name, extra);
  else if (name != nullptr)
    text = string_printf ("%s \"%s\"", text.c_str (), name);
  else if (extra != nullptr)
    text = string_printf ("%s (%s)", text.c_str (), extra);
  (void) target_name;
  return text;
}

static void
info_threads_command (char *arg, int)
{
  struct ui_out *uiout = current_uiout;
  thread_list_update ();
  struct ptid current_ptid = inferior_ptid;
  int current_thread = -1;
  {
    current_thread_restorer restore;
    int count = 0;
    for (struct thread_record *tp = thread_list; tp != nullptr; tp = tp->next)
      if (list_contains_number (arg, tp->num) && tp->state != THREAD_EXITED)
	count++;
    if (count == 0)
      {
	if (arg == nullptr || *arg == '\0')
	  stdout_printf_paged ("No threads.\n");
	else
	  stdout_printf_paged ("No threads match '%s'.\n", arg);
	return;
      }

    struct cleanup *table
      = out_table_begin_scoped (uiout, 4, count, "threads");
    out_table_header (uiout, 1, OUT_ALIGN_LEFT, "current", "");
    out_table_header (uiout, 4, OUT_ALIGN_LEFT, "id", "Id");
    out_table_header (uiout, 17, OUT_ALIGN_LEFT, "target-id", "Target Id");
    out_table_header (uiout, 1, OUT_ALIGN_LEFT, "frame", "Frame");
    out_table_body (uiout);
    for (struct thread_record *tp = thread_list; tp != nullptr; tp = tp->next)
      {
	if (!list_contains_number (arg, tp->num))
	  continue;
	if (thread_id_equal (tp->ptid, current_ptid))
	  current_thread = tp->num;
	if (tp->state == THREAD_EXITED)
	  continue;
	out_tuple_begin (uiout, nullptr);
	out_field_string (uiout, "current",
			  thread_id_equal (tp->ptid, current_ptid) ? "*"
								   : " ");
	out_field_int (uiout, "id", tp->num);
	out_field_string (uiout, "target-id",
			  thread_target_id_text (tp).c_str ());
	if (tp->state == THREAD_STATE_RUNNING)
	  out_text (uiout, "(running)\n");
	else
	  {
	    switch_to_thread (tp->ptid);
	    frame_print_guarded (get_selected_frame (nullptr), 0, LOCATION, 0);
	  }
	out_tuple_end (uiout);
      }
    cleanup_run_to (table);
  }

  if (arg == nullptr || *arg == '\0')
    {
      if (current_thread != -1 && is_exited (current_ptid))
	stdout_printf_paged ("\nThe current thread <Thread ID %d> has "
			     "terminated.  See `help thread'.\n",
			     current_thread);
      else if (current_thread == -1 && thread_list != nullptr)
	stdout_printf_paged ("\nNo selected thread.  See `help thread'.\n");
    }
}

static void
thread_command (char *arg, int)
{
  if (arg == nullptr || *arg == '\0')
    {
      if (thread_id_equal (inferior_ptid, null_ptid))
	raise_error ("No thread selected");
      /* A running thread has a stack too, only no frames to show.  */
      if (!target_any_has_stack ())
	raise_error ("No stack.");
      struct thread_record *tp = inferior_thread ();
      if (is_exited (inferior_ptid))
	stdout_printf_paged ("[Current thread is %d (%s) (exited)]\n", tp->num,
			     target_ptid_to_string (inferior_ptid));
      else
	stdout_printf_paged ("[Current thread is %d (%s)]\n", tp->num,
			     target_ptid_to_string (inferior_ptid));
      return;
    }
  int num = (int) value_to_long (parse_and_eval (arg));
  struct thread_record *tp = thread_by_number (num);
  if (tp == nullptr)
    raise_error ("Thread ID %d not known.", num);
  if (!thread_alive (tp))
    raise_error ("Thread ID %d has terminated.", num);
  switch_to_thread (tp->ptid);
  struct ui_out *uiout = current_uiout;
  out_text (uiout, "[Switching to thread ");
  out_field_int (uiout, "new-thread-id", inferior_thread ()->num);
  out_text (uiout, " (");
  out_text (uiout, target_ptid_to_string (inferior_ptid));
  out_text (uiout, ")]");
  if (tp->state == THREAD_STATE_RUNNING)
    out_text (uiout, "(running)\n");
  else
    {
      out_text (uiout, "\n");
      frame_print_guarded (get_selected_frame (nullptr), 1, SRC_AND_LOC, 1);
    }
  threads_prune ();
}

/* Run COMMAND in the current thread after the "Thread N" header.  */
static void
thread_apply_one (struct thread_record *tp, const std::string &command,
		  int from_tty)
{
  switch_to_thread (tp->ptid);
  stdout_printf_paged ("\nThread %d (%s):\n", tp->num,
		       target_ptid_to_string (inferior_ptid));
  std::vector<char> line (command.begin (), command.end ());
  line.push_back ('\0');
  top_level->run_command_line (line.data (), from_tty);
}

static void
thread_apply_all_command (char *cmd, int from_tty)
{
  if (cmd == nullptr || *cmd == '\0')
    raise_error ("Please specify a command following the thread ID list");
  thread_list_update ();
  current_thread_restorer restore;
  std::string command = cmd;
  std::vector<struct thread_record *> snapshot;
  for (struct thread_record *tp = thread_list; tp != nullptr; tp = tp->next)
    if (tp->state != THREAD_EXITED)
      {
	tp->refcount++;
	snapshot.push_back (tp);
      }
  struct release
  {
    std::vector<struct thread_record *> *v;
    ~release ()
    {
      for (struct thread_record *tp : *v)
	tp->refcount--;
    }
  } release_refs{ &snapshot };
  for (struct thread_record *tp : snapshot)
    if (thread_alive (tp))
      thread_apply_one (tp, command, from_tty);
}

static void
thread_apply_command (char *tidlist, int from_tty)
{
  if (tidlist == nullptr || *tidlist == '\0')
    raise_error ("Please specify a thread ID list");
  const char *cmd = tidlist;
  while (*cmd != '\0' && !isalpha ((unsigned char) *cmd))
    cmd++;
  if (*cmd == '\0')
    raise_error ("Please specify a command following the thread ID list");
  std::string command = cmd;
  std::string list (tidlist, cmd - tidlist);
  struct number_range_state state;
  start_number_range (&state, list.c_str ());
  current_thread_restorer restore;
  while (!state.finished)
    {
      int num = next_number_in_range (&state);
      struct thread_record *tp = thread_by_number (num);
      if (tp == nullptr)
	emit_warning ("Unknown thread %d.", num);
      else if (!thread_alive (tp))
	emit_warning ("Thread %d has terminated.", num);
      else
	thread_apply_one (tp, command, from_tty);
    }
}

static void
thread_name_command (char *arg, int)
{
  if (thread_id_equal (inferior_ptid, null_ptid))
    raise_error ("No thread selected");
  const char *name = arg != nullptr ? skip_blanks_const (arg) : nullptr;
  struct thread_record *tp = inferior_thread ();
  mem_free (tp->name);
  tp->name = name != nullptr && *name != '\0' ? mem_strdup (name) : nullptr;
}

static void
thread_find_command (char *arg, int)
{
  if (arg == nullptr || *arg == '\0')
    raise_error ("Command requires an argument.");
  regex_t re;
  int code = regex_compile (&re, arg, REG_NOSUB);
  if (code != 0)
    {
      std::string msg = regex_error_string (code, &re);
      regfree (&re);
      raise_error ("Invalid regexp (%s): %s", msg.c_str (), arg);
    }
  thread_list_update ();
  int match = 0;
  auto matches = [&] (const char *text) {
    return text != nullptr && regexec (&re, text, 0, nullptr, 0) == 0;
  };
  for (struct thread_record *tp = thread_list; tp != nullptr; tp = tp->next)
    {
      if (matches (tp->name))
	{
	  stdout_printf_paged ("Thread %d has name '%s'\n", tp->num, tp->name);
	  match++;
	}
      char *tname = current_target.to_thread_name (&current_target, tp);
      if (matches (tname))
	{
	  stdout_printf_paged ("Thread %d has target name '%s'\n", tp->num,
			       tname);
	  match++;
	}
      const char *id = target_ptid_to_string (tp->ptid);
      if (matches (id))
	{
	  stdout_printf_paged ("Thread %d has target id '%s'\n", tp->num, id);
	  match++;
	}
      char *extra = current_target.to_extra_thread_info (&current_target, tp);
      if (matches (extra))
	{
	  stdout_printf_paged ("Thread %d has extra info '%s'\n", tp->num,
			       extra);
	  match++;
	}
    }
  regfree (&re);
  if (match == 0)
    stdout_printf_paged ("No threads match '%s'\n", arg);
}

static struct cmd_list_element *thread_cmd_list;
static struct cmd_list_element *thread_apply_list;

void
_initialize_thread (void)
{
  internalvar_lazy_new ("_thread", &thread_funcs, nullptr);

  install_setshow_boolean_cmd (
    "thread-events", COMMAND_NONE, &print_thread_events,
    "Set printing of thread events (such as thread "
    "start and exit).",
    "Show printing of thread events (such as thread "
    "start and exit).",
    nullptr, nullptr, show_print_thread_events, &set_print_commands,
    &show_print_commands);

  install_info_cmd ("threads", info_threads_command,
		    "Display currently known threads.\n"
		    "Usage: info threads [ID]...\n"
		    "Optional arguments are thread IDs with spaces between.\n"
		    "If no arguments, all threads are displayed.");
  install_prefix_cmd ("thread", COMMAND_RUNNING, thread_command,
		      "Use this command to switch between threads.\n"
		      "The new thread ID must be currently known.",
		      &thread_cmd_list, "thread ", 1, &top_commands);
  install_prefix_cmd ("apply", COMMAND_RUNNING, thread_apply_command,
		      "Apply a command to a list of threads.",
		      &thread_apply_list, "thread apply ", 1,
		      &thread_cmd_list);
  install_cmd ("all", COMMAND_RUNNING, thread_apply_all_command,
	       "Apply a command to all threads.", &thread_apply_list);
  install_cmd ("name", COMMAND_RUNNING, thread_name_command,
	       "Set the current thread's name.\n"
	       "Usage: thread name [NAME]\n"
	       "If NAME is not given, then any existing name is removed.",
	       &thread_cmd_list);
  install_cmd ("find", COMMAND_RUNNING, thread_find_command,
	       "Find threads that match a regular expression.\n"
	       "Usage: thread find REGEXP\n"
	       "Will display thread ids whose name, target ID, or extra info "
	       "matches REGEXP.",
	       &thread_cmd_list);
  if (!xdb_mode)
    install_top_alias ("t", "thread", COMMAND_RUNNING, 1);
}
