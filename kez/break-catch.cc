/* Catchpoints: "catch" and "tcatch" with the fork, vfork, exec, system
   call, library, signal and C++ exception kinds.  */

#include "defs.h"

#include <cctype>
#include <cerrno>
#include <memory>
#include <cstdlib>
#include <cstring>
#include <regex.h>
#include <string>
#include <vector>

#include <demangle.h>

#include "annotate.h"
#include "break-catch.h"
#include "breakpoint.h"
#include "cleanups.h"
#include "cli/cli-args.h"
#include "cli/cli-decode.h"
#include "common/thread-identity.h"
#include "corefile.h"
#include "common/signals.h"
#include "common/wait-status-text.h"
#include "exceptions.h"
#include "expression.h"
#include "frame.h"
#include "inferior-list.h"
#include "progspace.h"
#include "init.h"
#include "kezarch.h"
#include "minsyms.h"
#include "observers.h"
#include "probe.h"
#include "solib.h"
#include "symtab.h"
#include "target.h"
#include "ui-file.h"
#include "ui-out.h"
#include "utils.h"
#include "value.h"
#include "xml-syscall.h"

static struct cmd_list_element *catch_subcommands;
static struct cmd_list_element *tcatch_subcommands;

void
catch_command_add (const char *name, const char *doc,
		   cmd_dispatch_ftype *handler, completer_ftype *completer,
		   int catch_context, int tcatch_context)
{
  struct cmd_list_element *c = install_cmd (name, COMMAND_BREAKPOINTS, nullptr,
					    doc, &catch_subcommands);
  c->dispatch = handler;
  cmd_set_context (c, (void *) (intptr_t) catch_context);
  if (completer != nullptr)
    cmd_set_completer (c, completer);
  c = install_cmd (name, COMMAND_BREAKPOINTS, nullptr, doc,
		   &tcatch_subcommands);
  c->dispatch = handler;
  cmd_set_context (c, (void *) (intptr_t) tcatch_context);
  if (completer != nullptr)
    cmd_set_completer (c, completer);
}

int
catch_context (struct cmd_list_element *c)
{
  return (int) (intptr_t) cmd_context (c);
}

char *
condition_clause_parse (const char **cursor)
{
  const char *p = *cursor;
  if (strncmp (p, "if", 2) != 0 || !isspace ((unsigned char) p[2]))
    return nullptr;
  p = skip_blanks_const (p + 2);
  char *cond = mem_strdup (p);
  *cursor = p + strlen (p);
  return cond;
}

static void
catch_command (char *, int)
{
  raise_error ("Catch requires an event name.");
}

/* Whether WORD reads entirely as a number (decimal, or octal and
   hexadecimal by prefix); its value in *VALUE.  */
static int
word_is_number (const char *word, long *value)
{
  if (*word == '\0')
    return 0;
  char *end;
  errno = 0;
  long v = strtol (word, &end, 0);
  if (*end != '\0')
    return 0;
  *value = v;
  return 1;
}

/* Start a catchpoint's stop message: its annotation, then "Temporary
   catchpoint " or "Catchpoint ".  */
static void
catchpoint_print_heading (struct breakpoint *b)
{
  annotate_catchpoint (b->number);
  out_text (current_uiout, b->disposition == disp_del
			     ? "\nTemporary catchpoint "
			     : "\nCatchpoint ");
}

static void
catch_mi_reason (struct breakpoint *b, const char *reason)
{
  struct ui_out *uiout = current_uiout;
  if (!ui_out_is_mi_like_p (uiout))
    return;
  out_field_string (uiout, "reason", reason);
  out_field_string (uiout, "disp", bpdisp_text (b->disposition));
}

static void
catch_mention (struct breakpoint *b, const std::string &text)
{
  if (ui_out_is_mi_like_p (current_uiout))
    return;
  out_text (
    current_uiout,
    string_printf ("Catchpoint %d (%s)", b->number, text.c_str ()).c_str ());
}

static void
catch_skip_addr (int with_addr)
{
  if (with_addr)
    out_field_skip (current_uiout, "addr");
}

static void
catch_type_field (const char *type)
{
  if (ui_out_is_mi_like_p (current_uiout))
    out_field_string (current_uiout, "catch-type", type);
}

/* Install B as a user catchpoint and update the location list.  */
static void
catchpoint_install (struct breakpoint *b)
{
  breakpoint_install (b, 0);
  update_global_location_list (1);
}

/* ------------------------------------------------------------------ */
/* Fork and vfork.  */

struct fork_catchpoint : breakpoint
{
  struct ptid forked_inferior_pid;
};

static int
fork_insert (struct bp_location *)
{
  return current_target.to_insert_fork_catchpoint (&current_target,
						   inferior_ptid.pid);
}

static int
fork_remove (struct bp_location *)
{
  return current_target.to_remove_fork_catchpoint (&current_target,
						   inferior_ptid.pid);
}

static int
vfork_insert (struct bp_location *)
{
  return current_target.to_insert_vfork_catchpoint (&current_target,
						    inferior_ptid.pid);
}

static int
vfork_remove (struct bp_location *)
{
  return current_target.to_remove_vfork_catchpoint (&current_target,
						    inferior_ptid.pid);
}

/* Whether WS is the event KIND; the child it names is remembered in the
   catchpoint of BL.  */
static int
fork_event_hit (const struct bp_location *bl,
		const struct target_waitstatus *ws, enum target_waitkind kind)
{
  if (ws->kind != kind)
    return 0;
  ((struct fork_catchpoint *) bl->owner)->forked_inferior_pid
    = ws->value.related_pid;
  return 1;
}

static int
fork_hit (const struct bp_location *bl, struct address_space *, CORE_ADDR,
	  const struct target_waitstatus *ws)
{
  return fork_event_hit (bl, ws, TARGET_WAITKIND_FORKED);
}

static int
vfork_hit (const struct bp_location *bl, struct address_space *, CORE_ADDR,
	   const struct target_waitstatus *ws)
{
  return fork_event_hit (bl, ws, TARGET_WAITKIND_VFORKED);
}

static int is_vfork_catchpoint (const struct breakpoint *b);

static enum print_stop_action
fork_print_it (struct bpstat *bs)
{
  struct breakpoint *b = bs->breakpoint_at;
  struct fork_catchpoint *c = (struct fork_catchpoint *) b;
  const char *kind = is_vfork_catchpoint (b) ? "vfork" : "fork";
  catchpoint_print_heading (b);
  catch_mi_reason (b, kind);
  out_field_int (current_uiout, "bkptno", b->number);
  out_text (current_uiout, string_printf (" (%sed process ", kind).c_str ());
  out_field_int (current_uiout, "newpid", c->forked_inferior_pid.pid);
  out_text (current_uiout, "), ");
  return print_src_and_loc;
}

static void
fork_print_one (struct breakpoint *b, int with_addr)
{
  struct fork_catchpoint *c = (struct fork_catchpoint *) b;
  const char *kind = is_vfork_catchpoint (b) ? "vfork" : "fork";
  catch_skip_addr (with_addr);
  out_text (current_uiout, kind);
  if (c->forked_inferior_pid.pid != 0)
    {
      out_text (current_uiout, ", process ");
      out_field_int (current_uiout, "what", c->forked_inferior_pid.pid);
      out_spaces (current_uiout, 1);
    }
  catch_type_field (kind);
}

static void
fork_print_mention (struct breakpoint *b)
{
  catch_mention (b, is_vfork_catchpoint (b) ? "vfork" : "fork");
}

static void
fork_destroy (struct breakpoint *b)
{
  delete (struct fork_catchpoint *) b;
}

static void fork_print_recreate (struct breakpoint *b, struct ui_file *fp);

static const struct breakpoint_kind_ops fork_catchpoint_ops = {
  fork_insert,
  fork_remove,
  fork_hit,
  nullptr,
  fork_print_it,
  fork_print_mention,
  nullptr,
  fork_destroy,
  fork_print_one,
  nullptr,
  nullptr,
  nullptr,
  fork_print_recreate,
};

static const struct breakpoint_kind_ops vfork_catchpoint_ops = {
  vfork_insert,
  vfork_remove,
  vfork_hit,
  nullptr,
  fork_print_it,
  fork_print_mention,
  nullptr,
  fork_destroy,
  fork_print_one,
  nullptr,
  nullptr,
  nullptr,
  fork_print_recreate,
};

/* A saved fork or vfork catchpoint, temporary ones too, is made again
   with "catch".  */
static void
fork_print_recreate (struct breakpoint *b, struct ui_file *fp)
{
  stream_printf (fp, "catch %s",
		 b->ops == &vfork_catchpoint_ops ? "vfork" : "fork");
}

static int
is_vfork_catchpoint (const struct breakpoint *b)
{
  return b->ops == &vfork_catchpoint_ops;
}

/* The handler of "catch fork" and "catch vfork": the context holds the
   kind and permanence (0 temporary fork, 1 temporary vfork, 2 fork, 3
   vfork).  */
static void
catch_fork_command (struct cmd_list_element *c, char *arg, int)
{
  const char *p = skip_blanks_const (arg != nullptr ? arg : "");
  std::unique_ptr<char, void (*) (void *)> cond (condition_clause_parse (&p),
						 mem_free);
  if (*p != '\0' && !isspace ((unsigned char) *p))
    raise_error ("Junk at end of arguments.");
  int kind = catch_context (c);
  const struct breakpoint_kind_ops *ops;
  switch (kind)
    {
    case 0:
    case 2:
      ops = &fork_catchpoint_ops;
      break;
    case 1:
    case 3:
      ops = &vfork_catchpoint_ops;
      break;
    default:
      raise_error ("unsupported or unknown fork kind; cannot catch it");
    }
  struct fork_catchpoint *b = new fork_catchpoint ();
  catchpoint_init (b, current_arch (), kind < 2, cond.get (), ops);
  b->forked_inferior_pid = null_ptid;
  catchpoint_install (b);
}

/* ------------------------------------------------------------------ */
/* Exec.  */

struct exec_catchpoint : breakpoint
{
  char *exec_pathname;
};

static int
exec_insert (struct bp_location *)
{
  return current_target.to_insert_exec_catchpoint (&current_target,
						   inferior_ptid.pid);
}

static int
exec_remove (struct bp_location *)
{
  return current_target.to_remove_exec_catchpoint (&current_target,
						   inferior_ptid.pid);
}

static int
exec_hit (const struct bp_location *bl, struct address_space *, CORE_ADDR,
	  const struct target_waitstatus *ws)
{
  if (ws->kind != TARGET_WAITKIND_EXECD)
    return 0;
  struct exec_catchpoint *c = (struct exec_catchpoint *) bl->owner;
  mem_free (c->exec_pathname);
  c->exec_pathname = ws->value.execd_pathname != nullptr
		       ? mem_strdup (ws->value.execd_pathname)
		       : nullptr;
  return 1;
}

static enum print_stop_action
exec_print_it (struct bpstat *bs)
{
  struct breakpoint *b = bs->breakpoint_at;
  struct exec_catchpoint *c = (struct exec_catchpoint *) b;
  catchpoint_print_heading (b);
  catch_mi_reason (b, "exec");
  out_field_int (current_uiout, "bkptno", b->number);
  out_text (current_uiout, " (exec'd ");
  out_field_string (current_uiout, "new-exec",
		    c->exec_pathname != nullptr ? c->exec_pathname : "");
  out_text (current_uiout, "), ");
  return print_src_and_loc;
}

static void
exec_print_one (struct breakpoint *b, int with_addr)
{
  struct exec_catchpoint *c = (struct exec_catchpoint *) b;
  catch_skip_addr (with_addr);
  out_text (current_uiout, "exec");
  if (c->exec_pathname != nullptr)
    {
      out_text (current_uiout, ", program \"");
      out_field_string (current_uiout, "what", c->exec_pathname);
      out_text (current_uiout, "\" ");
    }
  catch_type_field ("exec");
}

static void
exec_print_mention (struct breakpoint *b)
{
  catch_mention (b, "exec");
}

static void
exec_destroy (struct breakpoint *b)
{
  struct exec_catchpoint *c = (struct exec_catchpoint *) b;
  mem_free (c->exec_pathname);
  delete c;
}

static void
exec_print_recreate (struct breakpoint *, struct ui_file *fp)
{
  stream_printf (fp, "catch exec");
}

static const struct breakpoint_kind_ops exec_catchpoint_ops = {
  exec_insert,
  exec_remove,
  exec_hit,
  nullptr,
  exec_print_it,
  exec_print_mention,
  nullptr,
  exec_destroy,
  exec_print_one,
  nullptr,
  nullptr,
  nullptr,
  exec_print_recreate,
};

static void
catch_exec_command (struct cmd_list_element *c, char *arg, int)
{
  const char *p = skip_blanks_const (arg != nullptr ? arg : "");
  std::unique_ptr<char, void (*) (void *)> cond (condition_clause_parse (&p),
						 mem_free);
  if (*p != '\0' && !isspace ((unsigned char) *p))
    raise_error ("Junk at end of arguments.");
  struct exec_catchpoint *b = new exec_catchpoint ();
  catchpoint_init (b, current_arch (), catch_context (c), cond.get (),
		   &exec_catchpoint_ops);
  b->exec_pathname = nullptr;
  catchpoint_install (b);
}

/* ------------------------------------------------------------------ */
/* System calls.  */

struct syscall_catchpoint : breakpoint
{
  /* Null: every system call.  */
  std::vector<int> *syscalls_to_be_caught;
};

/* What an inferior's inserted system-call catchpoints ask of the
   target.  */
struct catch_syscall_inferior_data
{
  int any_syscall_count;
  std::vector<int> syscalls_counts;
  int total_syscalls_count;
};

static const struct inferior_slot_key *catch_syscall_inferior_data_key;

static struct catch_syscall_inferior_data *
syscall_counts_of (struct inferior *inf)
{
  auto *data = (struct catch_syscall_inferior_data *) inferior_slot_get (
    inf, catch_syscall_inferior_data_key);
  if (data == nullptr)
    {
      data = new catch_syscall_inferior_data ();
      inferior_slot_set (inf, catch_syscall_inferior_data_key, data);
    }
  return data;
}

static void
syscall_counts_free (struct inferior *, void *data)
{
  delete (struct catch_syscall_inferior_data *) data;
}

static void
syscall_counts_clear_on_exit (struct inferior *inf)
{
  struct catch_syscall_inferior_data *data = syscall_counts_of (inf);
  data->any_syscall_count = 0;
  data->total_syscalls_count = 0;
  data->syscalls_counts.clear ();
  data->syscalls_counts.shrink_to_fit ();
}

static int
syscall_target_update (struct catch_syscall_inferior_data *data)
{
  return current_target.to_set_syscall_catchpoint (
    &current_target, inferior_ptid.pid, data->total_syscalls_count != 0,
    data->any_syscall_count, (int) data->syscalls_counts.size (),
    data->syscalls_counts.data ());
}

static int
syscall_insert (struct bp_location *bl)
{
  struct syscall_catchpoint *c = (struct syscall_catchpoint *) bl->owner;
  struct catch_syscall_inferior_data *data
    = syscall_counts_of (inferior_current ());
  data->total_syscalls_count++;
  if (c->syscalls_to_be_caught == nullptr)
    data->any_syscall_count++;
  else
    for (int number : *c->syscalls_to_be_caught)
      {
	if (number < 0)
	  continue;
	if ((size_t) number >= data->syscalls_counts.size ())
	  data->syscalls_counts.resize (number + 1, 0);
	data->syscalls_counts[number]++;
      }
  return syscall_target_update (data);
}

static int
syscall_remove (struct bp_location *bl)
{
  struct syscall_catchpoint *c = (struct syscall_catchpoint *) bl->owner;
  struct catch_syscall_inferior_data *data
    = syscall_counts_of (inferior_current ());
  data->total_syscalls_count--;
  if (c->syscalls_to_be_caught == nullptr)
    data->any_syscall_count--;
  else
    for (int number : *c->syscalls_to_be_caught)
      if (number >= 0 && (size_t) number < data->syscalls_counts.size ())
	data->syscalls_counts[number]--;
  return syscall_target_update (data);
}

static int
syscall_listed (const struct syscall_catchpoint *c, int number)
{
  if (c->syscalls_to_be_caught == nullptr)
    return 1;
  for (int n : *c->syscalls_to_be_caught)
    if (n == number)
      return 1;
  return 0;
}

static int
syscall_hit (const struct bp_location *bl, struct address_space *, CORE_ADDR,
	     const struct target_waitstatus *ws)
{
  if (ws->kind != TARGET_WAITKIND_SYSCALL_ENTRY
      && ws->kind != TARGET_WAITKIND_SYSCALL_RETURN)
    return 0;
  return syscall_listed ((const struct syscall_catchpoint *) bl->owner,
			 ws->value.syscall_number);
}

static enum print_stop_action
syscall_print_it (struct bpstat *bs)
{
  struct breakpoint *b = bs->breakpoint_at;
  struct ui_out *uiout = current_uiout;
  struct ptid ptid;
  struct target_waitstatus ws;
  last_wait_status_get (&ptid, &ws);
  struct syscall s;
  syscall_by_number (ws.value.syscall_number, &s);
  int entry = ws.kind == TARGET_WAITKIND_SYSCALL_ENTRY;
  catchpoint_print_heading (b);
  catch_mi_reason (b, entry ? "syscall-entry" : "syscall-return");
  out_field_int (uiout, "bkptno", b->number);
  out_text (uiout, entry ? " (call to syscall " : " (returned from syscall ");
  if (s.name == nullptr || ui_out_is_mi_like_p (uiout))
    out_field_int (uiout, "syscall-number", s.number);
  if (s.name != nullptr)
    out_field_string (uiout, "syscall-name", s.name);
  out_text (uiout, "), ");
  return print_src_and_loc;
}

static void
syscall_print_one (struct breakpoint *b, int with_addr)
{
  struct syscall_catchpoint *c = (struct syscall_catchpoint *) b;
  catch_skip_addr (with_addr);
  std::vector<int> *list = c->syscalls_to_be_caught;
  out_text (current_uiout, list != nullptr && list->size () > 1
			     ? "syscalls \""
			     : "syscall \"");
  if (list == nullptr)
    out_field_string (current_uiout, "what", "<any syscall>");
  else
    {
      std::string text;
      for (int number : *list)
	{
	  struct syscall s;
	  syscall_by_number (number, &s);
	  if (!text.empty ())
	    text += ", ";
	  text += s.name != nullptr ? std::string (s.name)
				    : std::to_string (number);
	}
      out_field_string (current_uiout, "what", text.c_str ());
    }
  out_text (current_uiout, "\" ");
  catch_type_field ("syscall");
}

static void
syscall_print_mention (struct breakpoint *b)
{
  struct syscall_catchpoint *c = (struct syscall_catchpoint *) b;
  if (ui_out_is_mi_like_p (current_uiout))
    return;
  std::vector<int> *list = c->syscalls_to_be_caught;
  if (list == nullptr)
    {
      catch_mention (b, "any syscall");
      return;
    }
  std::string text
    = string_printf ("Catchpoint %d (%s", b->number,
		     list->size () > 1 ? "syscalls" : "syscall");
  for (int number : *list)
    {
      struct syscall s;
      syscall_by_number (number, &s);
      if (s.name != nullptr)
	text += string_printf (" '%s' [%d]", s.name, number);
      else
	text += string_printf (" %d", number);
    }
  text += ")";
  out_text (current_uiout, text.c_str ());
}

static void
syscall_destroy (struct breakpoint *b)
{
  struct syscall_catchpoint *c = (struct syscall_catchpoint *) b;
  delete c->syscalls_to_be_caught;
  delete c;
}

/* "catch syscall" and the calls by name where the table knows them.  */
static void
syscall_print_recreate (struct breakpoint *b, struct ui_file *fp)
{
  struct syscall_catchpoint *c = (struct syscall_catchpoint *) b;
  stream_printf (fp, "catch syscall");
  if (c->syscalls_to_be_caught == nullptr)
    return;
  for (int number : *c->syscalls_to_be_caught)
    {
      struct syscall s;
      syscall_by_number (number, &s);
      if (s.name != nullptr)
	stream_printf (fp, " %s", s.name);
      else
	stream_printf (fp, " %d", number);
    }
}

static const struct breakpoint_kind_ops syscall_catchpoint_ops = {
  syscall_insert,
  syscall_remove,
  syscall_hit,
  nullptr,
  syscall_print_it,
  syscall_print_mention,
  nullptr,
  syscall_destroy,
  syscall_print_one,
  nullptr,
  nullptr,
  nullptr,
  syscall_print_recreate,
};

int
syscall_catch_enabled (void)
{
  return syscall_counts_of (inferior_current ())->total_syscalls_count != 0;
}

int
syscall_number_caught (int number)
{
  for (struct breakpoint *b = breakpoint_list; b != nullptr; b = b->next)
    if (b->ops == &syscall_catchpoint_ops && b->enable_state != bp_disabled
	&& b->enable_state != bp_call_disabled
	&& syscall_listed ((struct syscall_catchpoint *) b, number))
      return 1;
  return 0;
}

static void
catch_syscall_command (struct cmd_list_element *c, char *arg, int)
{
  struct kezarch *arch = current_arch ();
  if (!kezarch_get_syscall_number_p (arch))
    raise_error ("The feature 'catch syscall' is not supported on this "
		 "architecture yet.");
  const char *p = skip_blanks_const (arg != nullptr ? arg : "");
  /* Load the table before reading the arguments.  */
  struct syscall s;
  syscall_by_number (0, &s);

  std::unique_ptr<std::vector<int>> list;
  if (*p != '\0')
    {
      list.reset (new std::vector<int> ());
      while (*p != '\0')
	{
	  const char *end = p;
	  while (*end != '\0' && !isspace ((unsigned char) *end)
		 && end - p < 127)
	    end++;
	  std::string word (p, end - p);
	  p = skip_blanks_const (end);
	  long number;
	  if (word_is_number (word.c_str (), &number))
	    list->push_back ((int) number);
	  else
	    {
	      syscall_by_name (word.c_str (), &s);
	      if (s.number == -1)
		raise_error ("Unknown syscall name '%s'.", word.c_str ());
	      list->push_back (s.number);
	    }
	}
    }
  struct syscall_catchpoint *b = new syscall_catchpoint ();
  catchpoint_init (b, arch, catch_context (c), nullptr,
		   &syscall_catchpoint_ops);
  b->syscalls_to_be_caught = list.release ();
  catchpoint_install (b);
}

static char **
catch_syscall_completer (struct cmd_list_element *, const char *,
			 const char *word)
{
  const char **names = syscall_names ();
  if (names == nullptr)
    return nullptr;
  size_t len = strlen (word);
  std::vector<char *> found;
  for (const char **n = names; *n != nullptr; n++)
    if (strncmp (*n, word, len) == 0)
      found.push_back (mem_strdup (*n));
  mem_free (names);
  if (found.empty ())
    return nullptr;
  char **result
    = (char **) mem_calloc_checked (found.size () + 1, sizeof (char *));
  for (size_t i = 0; i < found.size (); i++)
    result[i] = found[i];
  return result;
}

/* ------------------------------------------------------------------ */
/* Library loads and unloads.  */

struct solib_catchpoint : breakpoint
{
  unsigned char is_load;
  char *regex;
  regex_t compiled;
};

static int
solib_insert (struct bp_location *)
{
  return 0;
}

static int
solib_hit (const struct bp_location *bl, struct address_space *aspace,
	   CORE_ADDR pc, const struct target_waitstatus *ws)
{
  if (ws->kind == TARGET_WAITKIND_LOADED)
    return 1;
  struct breakpoint *self = bl->owner;
  for (struct breakpoint *other = breakpoint_list; other != nullptr;
       other = other->next)
    {
      if (other == self || other->type != bp_shlib_event)
	continue;
      if (self->pspace != nullptr && other->pspace != self->pspace)
	continue;
      for (struct bp_location *l = other->loc; l != nullptr; l = l->next)
	if (other->ops->breakpoint_hit (l, aspace, pc, ws))
	  return 1;
    }
  return 0;
}

static void
solib_check_status (struct bpstat *bs)
{
  struct solib_catchpoint *c = (struct solib_catchpoint *) bs->breakpoint_at;
  struct program_space *pspace = current_program_space;
  int count
    = c->is_load ? pspace->added_solibs_count : pspace->deleted_solibs_count;
  if (count == 0 || c->regex == nullptr)
    {
      /* A load catchpoint ignores unloads and the other way round.  */
      if (count == 0)
	{
	  bs->stop = 0;
	  bs->print_it = print_it_noop;
	}
      return;
    }
  if (c->is_load)
    {
      for (int i = 0; i < pspace->added_solibs_count; i++)
	if (regexec (&c->compiled, pspace->added_solibs[i]->so_name, 0,
		     nullptr, 0)
	    == 0)
	  return;
    }
  else
    {
      for (int i = 0; i < pspace->deleted_solibs_count; i++)
	if (regexec (&c->compiled, pspace->deleted_solibs[i], 0, nullptr, 0)
	    == 0)
	  return;
    }
  bs->stop = 0;
  bs->print_it = print_it_noop;
}

/* One list of the library event report: HEADING, then each name, the
   later ones on lines of their own.  */
static void
library_list_print (const char *heading, const char *list_name, int count,
		    const char *(*name_at) (struct program_space *, int) )
{
  struct ui_out *uiout = current_uiout;
  struct program_space *pspace = current_program_space;
  out_text (uiout, heading);
  out_begin (uiout, OUT_LIST, list_name);
  for (int i = 0; i < count; i++)
    {
      if (i != 0)
	out_text (uiout, "    ");
      out_field_string (uiout, "library", name_at (pspace, i));
      out_text (uiout, "\n");
    }
  out_end (uiout, OUT_LIST);
}

static const char *
added_name_at (struct program_space *pspace, int i)
{
  return pspace->added_solibs[i]->so_name;
}

static const char *
deleted_name_at (struct program_space *pspace, int i)
{
  return pspace->deleted_solibs[i];
}

static enum print_stop_action
solib_print_it (struct bpstat *bs)
{
  struct breakpoint *b = bs->breakpoint_at;
  struct ui_out *uiout = current_uiout;
  catchpoint_print_heading (b);
  out_field_int (uiout, "bkptno", b->number);
  out_text (uiout, "\n");
  if (ui_out_is_mi_like_p (uiout))
    out_field_string (uiout, "disp", bpdisp_text (b->disposition));
  print_library_event (1);
  return print_src_and_loc;
}

void
print_library_event (int is_catchpoint)
{
  struct ui_out *uiout = current_uiout;
  struct program_space *pspace = current_program_space;
  int any_deleted = pspace->deleted_solibs_count > 0;
  int any_added = pspace->added_solibs_count > 0;
  if (!is_catchpoint)
    {
      if (any_added || any_deleted)
	out_text (uiout, "Stopped due to shared library event:\n");
      else
	out_text (uiout, "Stopped due to shared library event (no libraries "
			 "added or removed)\n");
      if (ui_out_is_mi_like_p (uiout))
	out_field_string (uiout, "reason", "solib-event");
    }
  if (any_deleted)
    library_list_print ("  Inferior unloaded ", "removed",
			pspace->deleted_solibs_count, deleted_name_at);
  if (any_added)
    library_list_print ("  Inferior loaded ", "added",
			pspace->added_solibs_count, added_name_at);
}

static void
solib_print_one (struct breakpoint *b, int with_addr)
{
  struct solib_catchpoint *c = (struct solib_catchpoint *) b;
  catch_skip_addr (with_addr);
  const char *what = c->is_load ? "load" : "unload";
  std::string text
    = c->regex != nullptr
	? string_printf ("%s of library matching %s", what, c->regex)
	: string_printf ("%s of library", what);
  out_field_string (current_uiout, "what", text.c_str ());
  catch_type_field (what);
}

static void
solib_print_mention (struct breakpoint *b)
{
  struct solib_catchpoint *c = (struct solib_catchpoint *) b;
  catch_mention (b, c->is_load ? "load" : "unload");
}

static void
solib_destroy (struct breakpoint *b)
{
  struct solib_catchpoint *c = (struct solib_catchpoint *) b;
  if (c->regex != nullptr)
    {
      regfree (&c->compiled);
      mem_free (c->regex);
    }
  delete c;
}

static void
solib_print_recreate (struct breakpoint *b, struct ui_file *fp)
{
  struct solib_catchpoint *c = (struct solib_catchpoint *) b;
  stream_printf (fp, "%s %s", b->disposition == disp_del ? "tcatch" : "catch",
		 c->is_load ? "load" : "unload");
  if (c->regex != nullptr)
    stream_printf (fp, " %s", c->regex);
}

static const struct breakpoint_kind_ops solib_catchpoint_ops = {
  solib_insert,
  solib_insert,
  solib_hit,
  solib_check_status,
  solib_print_it,
  solib_print_mention,
  nullptr,
  solib_destroy,
  solib_print_one,
  nullptr,
  nullptr,
  nullptr,
  solib_print_recreate,
};

void
library_catchpoint_create (const char *arg, int is_load, int temporary,
			   int enabled)
{
  const char *p = skip_blanks_const (arg != nullptr ? arg : "");
  regex_t compiled;
  if (*p != '\0')
    {
      int code = regex_compile (&compiled, p, REG_NOSUB);
      if (code != 0)
	{
	  char *err = regex_error_text (code, &compiled);
	  std::string text (err);
	  mem_free (err);
	  raise_error ("Invalid regexp (%s): %s", text.c_str (), p);
	}
    }
  struct solib_catchpoint *b = new solib_catchpoint ();
  catchpoint_init (b, current_arch (), temporary, nullptr,
		   &solib_catchpoint_ops);
  b->is_load = is_load != 0;
  if (*p != '\0')
    {
      b->regex = mem_strdup (p);
      b->compiled = compiled;
    }
  b->enable_state = enabled ? bp_enabled : bp_disabled;
  catchpoint_install (b);
}

static void
catch_load_command (struct cmd_list_element *c, char *arg, int)
{
  library_catchpoint_create (arg, 1, catch_context (c), 1);
}

static void
catch_unload_command (struct cmd_list_element *c, char *arg, int)
{
  library_catchpoint_create (arg, 0, catch_context (c), 1);
}

/* ------------------------------------------------------------------ */
/* Signals.  */

struct signal_catchpoint : breakpoint
{
  /* Null: the standard signals, or every signal with CATCH_ALL.  */
  std::vector<int> *signals_to_be_caught;
  int catch_all;
};

/* How many inserted signal catchpoints want each signal.  */
static unsigned int signal_catch_counts[KEZ_SIGNAL_COUNT];

/* Whether a catchpoint without a list takes SIG.  */
static int
signal_in_standard_set (const struct signal_catchpoint *c, int sig)
{
  return c->catch_all || (sig != KEZ_SIGNAL_INT && sig != KEZ_SIGNAL_TRAP);
}

static int
signal_insert (struct bp_location *bl)
{
  struct signal_catchpoint *c = (struct signal_catchpoint *) bl->owner;
  if (c->signals_to_be_caught != nullptr)
    for (int sig : *c->signals_to_be_caught)
      signal_catch_counts[sig]++;
  else
    for (int i = 0; i < KEZ_SIGNAL_COUNT; i++)
      if (signal_in_standard_set (c, i))
	signal_catch_counts[i]++;
  run_control->signal_catch_update (signal_catch_counts);
  return 0;
}

static int
signal_remove (struct bp_location *bl)
{
  struct signal_catchpoint *c = (struct signal_catchpoint *) bl->owner;
  if (c->signals_to_be_caught != nullptr)
    for (int sig : *c->signals_to_be_caught)
      {
	kez_assert_as (signal_catch_counts[sig] > 0, __func__,
		       "signal_catch_counts[iter] > 0");
	signal_catch_counts[sig]--;
      }
  else
    for (int i = 0; i < KEZ_SIGNAL_COUNT; i++)
      if (signal_in_standard_set (c, i))
	{
	  kez_assert_as (signal_catch_counts[i] > 0, __func__,
			 "signal_catch_counts[i] > 0");
	  signal_catch_counts[i]--;
	}
  run_control->signal_catch_update (signal_catch_counts);
  return 0;
}

static int
signal_hit (const struct bp_location *bl, struct address_space *, CORE_ADDR,
	    const struct target_waitstatus *ws)
{
  if (ws->kind != TARGET_WAITKIND_STOPPED)
    return 0;
  const struct signal_catchpoint *c
    = (const struct signal_catchpoint *) bl->owner;
  int sig = ws->value.sig;
  if (c->signals_to_be_caught != nullptr)
    {
      for (int s : *c->signals_to_be_caught)
	if (s == sig)
	  return 1;
      return 0;
    }
  return signal_in_standard_set (c, sig);
}

static std::string
signal_name_or_number (int sig)
{
  const char *name = signal_name (sig);
  if (strcmp (name, "?") == 0)
    return std::to_string (sig);
  return name;
}

static enum print_stop_action
signal_print_it (struct bpstat *bs)
{
  struct breakpoint *b = bs->breakpoint_at;
  struct ptid ptid;
  struct target_waitstatus ws;
  annotate_catchpoint (b->number);
  last_wait_status_get (&ptid, &ws);
  out_text (current_uiout,
	    string_printf ("\nCatchpoint %d (signal %s), ", b->number,
			   signal_name_or_number (ws.value.sig).c_str ())
	      .c_str ());
  return print_src_and_loc;
}

static void
signal_print_one (struct breakpoint *b, int with_addr)
{
  struct signal_catchpoint *c = (struct signal_catchpoint *) b;
  catch_skip_addr (with_addr);
  std::vector<int> *list = c->signals_to_be_caught;
  out_text (current_uiout,
	    list != nullptr && list->size () > 1 ? "signals \"" : "signal \"");
  if (list != nullptr)
    {
      std::string text;
      for (int sig : *list)
	{
	  if (!text.empty ())
	    text += " ";
	  text += signal_name_or_number (sig);
	}
      out_field_string (current_uiout, "what", text.c_str ());
    }
  else
    out_field_string (current_uiout, "what",
		      c->catch_all ? "<any signal>" : "<standard signals>");
  out_text (current_uiout, "\" ");
  catch_type_field ("signal");
}

static void
signal_print_mention (struct breakpoint *b)
{
  struct signal_catchpoint *c = (struct signal_catchpoint *) b;
  if (ui_out_is_mi_like_p (current_uiout))
    return;
  std::vector<int> *list = c->signals_to_be_caught;
  if (list == nullptr)
    {
      catch_mention (b, c->catch_all ? "any signal" : "standard signals");
      return;
    }
  std::string text = string_printf ("Catchpoint %d (%s", b->number,
				    list->size () > 1 ? "signals" : "signal");
  for (int sig : *list)
    text += " " + signal_name_or_number (sig);
  text += ")";
  out_text (current_uiout, text.c_str ());
}

static int
signal_explains (struct bpstat *, int)
{
  return 1;
}

static void
signal_destroy (struct breakpoint *b)
{
  struct signal_catchpoint *c = (struct signal_catchpoint *) b;
  delete c->signals_to_be_caught;
  delete c;
}

/* "catch signal" with the signals asked for, "all" for every signal,
   nothing more for the standard set.  */
static void
signal_print_recreate (struct breakpoint *b, struct ui_file *fp)
{
  struct signal_catchpoint *c = (struct signal_catchpoint *) b;
  stream_printf (fp, "catch signal");
  if (c->signals_to_be_caught != nullptr)
    for (int sig : *c->signals_to_be_caught)
      stream_printf (fp, " %s", signal_name_or_number (sig).c_str ());
  else if (c->catch_all)
    stream_printf (fp, " all");
}

static const struct breakpoint_kind_ops signal_catchpoint_ops = {
  signal_insert,
  signal_remove,
  signal_hit,
  nullptr,
  signal_print_it,
  signal_print_mention,
  nullptr,
  signal_destroy,
  signal_print_one,
  nullptr,
  signal_explains,
  nullptr,
  signal_print_recreate,
};

static void
catch_signal_command (struct cmd_list_element *c, char *arg, int)
{
  const char *p = skip_blanks_const (arg != nullptr ? arg : "");
  std::unique_ptr<std::vector<int>> list;
  int catch_all = 0;
  if (*p != '\0')
    {
      list.reset (new std::vector<int> ());
      char *cursor = (char *) p;
      int first = 1;
      while (*skip_blanks_const (cursor) != '\0')
	{
	  std::unique_ptr<char, void (*) (void *)> word (
	    take_word_arg (&cursor), mem_free);
	  if (word == nullptr)
	    break;
	  long number;
	  if (strcmp (word.get (), "all") == 0)
	    {
	      if (!first || *skip_blanks_const (cursor) != '\0')
		raise_error ("'all' cannot be caught with other signals");
	      catch_all = 1;
	      list.reset ();
	      break;
	    }
	  if (word_is_number (word.get (), &number))
	    {
	      list->push_back (signal_from_command (number));
	    }
	  else
	    {
	      int sig = signal_by_name (word.get ());
	      if (sig == KEZ_SIGNAL_UNKNOWN)
		raise_error ("Unknown signal name '%s'.", word.get ());
	      list->push_back (sig);
	    }
	  first = 0;
	}
    }
  struct signal_catchpoint *b = new signal_catchpoint ();
  catchpoint_init (b, current_arch (), catch_context (c), nullptr,
		   &signal_catchpoint_ops);
  b->signals_to_be_caught = list.release ();
  b->catch_all = catch_all;
  catchpoint_install (b);
}

/* ------------------------------------------------------------------ */
/* C++ exceptions.  */

enum exception_event_kind
{
  EX_EVENT_THROW = 0,
  EX_EVENT_RETHROW = 1,
  EX_EVENT_CATCH = 2,
};

/* The runtime's function for each event.  */
static const char *const exception_functions[] = {
  "__cxa_throw",
  "__cxa_rethrow",
  "__cxa_begin_catch",
};

struct exception_catchpoint : breakpoint
{
  enum exception_event_kind kind;
  char *exception_rx;
  regex_t *pattern;
};

/* The runtime's probe for each event.  */
static const char *const exception_probes[] = {
  "-probe-stap libstdcxx:throw",
  "-probe-stap libstdcxx:rethrow",
  "-probe-stap libstdcxx:catch",
};

/* The arguments of the runtime's exception probe the selected frame
   stopped at: the exception object (when OBJECT is not null) and its
   type information object.  */
static void
exception_probe_arguments (struct value **object, struct value **tinfo)
{
  struct stack_frame *frame = get_selected_frame ("No frame selected");
  CORE_ADDR pc = get_frame_pc (frame);
  struct bound_probe_s pc_probe = probe_find_by_pc (pc);
  if (pc_probe.probe == nullptr
      || strcmp (pc_probe.probe->provider, "libstdcxx") != 0
      || (strcmp (pc_probe.probe->name, "catch") != 0
	  && strcmp (pc_probe.probe->name, "throw") != 0
	  && strcmp (pc_probe.probe->name, "rethrow") != 0))
    raise_error ("not stopped at a C++ exception catchpoint");
  if (probe_argument_count (pc_probe.probe, frame) < 2)
    raise_error ("C++ exception catchpoint has too few arguments");
  struct value *obj = nullptr;
  if (object != nullptr)
    obj = probe_argument_evaluate (pc_probe.probe, 0, frame);
  struct value *ti = probe_argument_evaluate (pc_probe.probe, 1, frame);
  if ((object != nullptr && obj == nullptr) || ti == nullptr)
    raise_error ("error computing probe argument at c++ exception "
		 "catchpoint");
  if (object != nullptr)
    *object = obj;
  *tinfo = ti;
}

/* The type information object of the exception at the stop: a probe
   argument, or at the entry of the runtime's throw function (when the
   runtime has no probes) its second argument.  */
static CORE_ADDR
exception_type_info_address (void)
{
  struct value *tinfo;
  struct exception_record rec;
  catch_exceptions_run (&rec, EXC_MASK_ERROR, [&] () {
    exception_probe_arguments (nullptr, &tinfo);
  });
  if (rec.reason == 0)
    return value_to_address (tinfo);
  struct stack_frame *frame = get_selected_frame ("No frame selected");
  struct bound_minimal_symbol throw_fn
    = minsym_lookup_text (exception_functions[EX_EVENT_THROW], nullptr);
  if (throw_fn.minsym == nullptr
      || bound_minsym_address (throw_fn) != get_frame_pc (frame))
    exception_raise (rec);
  return value_to_address (parse_and_eval ("$rsi"));
}

/* The demangled name of the type the type information object at TINFO
   describes: its second word points to the mangled name.  */
static std::string
exception_type_name (CORE_ADDR tinfo)
{
  int ptr_size = kezarch_ptr_bit (current_arch ()) / 8;
  CORE_ADDR name_addr = memory_read_unsigned (
    tinfo + ptr_size, ptr_size, kezarch_byte_order (current_arch ()));
  char *mangled = nullptr;
  int errcode = 0;
  if (target_read_string (name_addr, &mangled, 1024, &errcode) <= 0)
    raise_error ("error computing probe argument at c++ exception "
		 "catchpoint");
  std::string name (mangled[0] == '*' ? mangled + 1 : mangled);
  mem_free (mangled);
  char *demangled
    = cplus_demangle (name.c_str (), DMGL_PARAMS | DMGL_ANSI | DMGL_TYPES);
  if (demangled != nullptr)
    {
      name = demangled;
      free (demangled);
    }
  return name;
}

static void
exception_re_set (struct breakpoint *b)
{
  struct exception_catchpoint *c = (struct exception_catchpoint *) b;
  struct symtab_and_line sal = {};
  /* The runtime's probe first, else its function.  */
  struct exception_record rec;
  catch_exceptions_run (&rec, EXC_MASK_ERROR, [&] () {
    const char *text = exception_probes[c->kind];
    sal = probe_locations_decode (&text)[0];
  });
  if (rec.reason != 0)
    {
      struct bound_minimal_symbol msym
	= minsym_lookup_text (exception_functions[c->kind], nullptr);
      if (msym.minsym == nullptr)
	return;
      sal.pc = bound_minsym_address (msym);
      sal.pspace = current_program_space;
    }
  if (b->loc != nullptr && b->loc->next == nullptr
      && b->loc->address == sal.pc)
    return;
  struct symtab_and_line line = find_pc_line (sal.pc, 0);
  sal.symtab = line.symtab;
  sal.line = line.line;
  breakpoint_locations_replace (b, &sal);
}

/* $_exception: the exception object at an exception catchpoint's stop,
   as an object of its dynamic type.  */
static struct value *
compute_exception (struct kezarch *, struct internalvar *, void *)
{
  struct value *object, *tinfo;
  exception_probe_arguments (&object, &tinfo);
  std::string type = exception_type_name (value_to_address (tinfo));
  return parse_and_eval (string_printf ("*(%s *) %s", type.c_str (),
					hex_text (value_to_address (object)))
			   .c_str ());
}

static const struct internalvar_compute_ops exception_funcs = {
  compute_exception,
  nullptr,
  nullptr,
};

static void
exception_check_status (struct bpstat *bs)
{
  struct exception_catchpoint *c
    = (struct exception_catchpoint *) bs->breakpoint_at;
  if (!bs->stop || c->pattern == nullptr)
    return;
  std::string name;
  struct exception_record rec;
  catch_exceptions_run (&rec, EXC_MASK_ERROR, [&] () {
    name = exception_type_name (exception_type_info_address ());
  });
  if (rec.reason != 0)
    {
      exception_report (stderr_stream, rec);
      return;
    }
  if (regexec (c->pattern, name.c_str (), 0, nullptr, 0) != 0)
    bs->stop = 0;
}

static enum print_stop_action
exception_print_it (struct bpstat *bs)
{
  struct breakpoint *b = bs->breakpoint_at;
  struct exception_catchpoint *c = (struct exception_catchpoint *) b;
  struct ui_out *uiout = current_uiout;
  annotate_catchpoint (b->number);
  out_text (uiout, b->disposition == disp_del ? "Temporary catchpoint "
					      : "Catchpoint ");
  if (!ui_out_is_mi_like_p (uiout))
    out_field_int (uiout, "bkptno", b->number);
  static const char *const events[] = {
    " (exception thrown), ",
    " (exception rethrown), ",
    " (exception caught), ",
  };
  out_text (uiout, events[c->kind]);
  if (ui_out_is_mi_like_p (uiout))
    {
      out_field_string (uiout, "reason", "breakpoint-hit");
      out_field_string (uiout, "disp", bpdisp_text (b->disposition));
      out_field_int (uiout, "bkptno", b->number);
    }
  return print_src_and_loc;
}

static void
exception_print_one (struct breakpoint *b, int with_addr)
{
  struct exception_catchpoint *c = (struct exception_catchpoint *) b;
  struct ui_out *uiout = current_uiout;
  if (with_addr)
    {
      if (b->loc == nullptr || b->loc->shlib_disabled)
	out_field_string (uiout, "addr", "<PENDING>");
      else
	out_field_address (uiout, "addr", b->loc->arch, b->loc->address);
    }
  static const char *const what[] = {
    "exception throw",
    "exception rethrow",
    "exception catch",
  };
  static const char *const types[] = { "throw", "rethrow", "catch" };
  out_field_string (uiout, "what", what[c->kind]);
  catch_type_field (types[c->kind]);
}

static void
exception_print_one_detail (const struct breakpoint *b)
{
  const struct exception_catchpoint *c
    = (const struct exception_catchpoint *) b;
  if (c->exception_rx == nullptr)
    return;
  out_text (current_uiout, "\tmatching: ");
  out_field_string (current_uiout, "regexp", c->exception_rx);
  out_text (current_uiout, "\n");
}

static void
exception_print_mention (struct breakpoint *b)
{
  struct exception_catchpoint *c = (struct exception_catchpoint *) b;
  struct ui_out *uiout = current_uiout;
  out_text (uiout, b->disposition == disp_del ? "Temporary catchpoint "
					      : "Catchpoint ");
  out_field_int (uiout, "bkptno", b->number);
  static const char *const events[] = { " (throw)", " (rethrow)", " (catch)" };
  out_text (uiout, events[c->kind]);
}

static void
exception_print_recreate (struct breakpoint *b, struct ui_file *fp)
{
  struct exception_catchpoint *c = (struct exception_catchpoint *) b;
  static const char *const events[] = { "throw", "rethrow", "catch" };
  stream_printf (fp, "%s %s", b->disposition == disp_del ? "tcatch" : "catch",
		 events[c->kind]);
}

static void
exception_destroy (struct breakpoint *b)
{
  struct exception_catchpoint *c = (struct exception_catchpoint *) b;
  mem_free (c->exception_rx);
  if (c->pattern != nullptr)
    {
      regfree (c->pattern);
      delete c->pattern;
    }
  delete c;
}

static struct breakpoint_kind_ops exception_catchpoint_ops;

int
is_exception_catchpoint (const struct breakpoint *b)
{
  return b->ops == &exception_catchpoint_ops;
}

/* The type pattern of "catch throw" and its kin: the words before a word
   "if" followed by white space or the end, or the whole text.  */
static std::string
exception_pattern_take (const char **cursor)
{
  const char *start = *cursor;
  const char *p = start;
  const char *end = start;
  while (*p != '\0')
    {
      const char *word = p;
      while (*p != '\0' && !isspace ((unsigned char) *p))
	p++;
      if (p - word == 2 && strncmp (word, "if", 2) == 0)
	{
	  *cursor = word;
	  return std::string (start, end - start);
	}
      end = p;
      p = skip_blanks_const (p);
    }
  *cursor = p;
  return std::string (start, end - start);
}

static void
catch_exception_event (enum exception_event_kind kind, char *arg,
		       int temporary)
{
  const char *p = skip_blanks_const (arg != nullptr ? arg : "");
  std::string pattern = exception_pattern_take (&p);
  std::unique_ptr<char, void (*) (void *)> cond (condition_clause_parse (&p),
						 mem_free);
  if (*p != '\0' && !isspace ((unsigned char) *p))
    raise_error ("Junk at end of arguments.");
  std::unique_ptr<regex_t> compiled;
  if (!pattern.empty ())
    {
      compiled.reset (new regex_t);
      struct cleanup *mark = compile_rx_or_error (
	compiled.get (), pattern.c_str (), "invalid type-matching regexp");
      cleanup_discard_to (mark);
    }
  struct exception_catchpoint *b = new exception_catchpoint ();
  catchpoint_init (b, current_arch (), temporary, cond.get (),
		   &exception_catchpoint_ops);
  b->type = bp_breakpoint;
  b->loc->owner = nullptr;
  location_unref (b->loc);
  b->loc = nullptr;
  b->kind = kind;
  b->exception_rx = pattern.empty () ? nullptr : mem_strdup (pattern.c_str ());
  b->pattern = compiled.release ();
  exception_re_set (b);
  catchpoint_install (b);
}

static void
catch_throw_command (struct cmd_list_element *c, char *arg, int)
{
  catch_exception_event (EX_EVENT_THROW, arg, catch_context (c));
}

static void
catch_rethrow_command (struct cmd_list_element *c, char *arg, int)
{
  catch_exception_event (EX_EVENT_RETHROW, arg, catch_context (c));
}

static void
catch_catch_command (struct cmd_list_element *c, char *arg, int)
{
  catch_exception_event (EX_EVENT_CATCH, arg, catch_context (c));
}

/* ------------------------------------------------------------------ */

void
_initialize_break_catch (void)
{
  install_prefix_cmd ("catch", COMMAND_BREAKPOINTS, catch_command,
		      "Set catchpoints to catch events.", &catch_subcommands,
		      "catch ", 0, &top_commands);
  install_prefix_cmd ("tcatch", COMMAND_BREAKPOINTS, catch_command,
		      "Set temporary catchpoints to catch events.",
		      &tcatch_subcommands, "tcatch ", 0, &top_commands);

  catch_command_add ("fork", "Catch calls to fork.", catch_fork_command,
		     nullptr, 2, 0);
  catch_command_add ("vfork", "Catch calls to vfork.", catch_fork_command,
		     nullptr, 3, 1);
  catch_command_add ("exec", "Catch calls to exec.", catch_exec_command,
		     nullptr, 0, 1);
  catch_command_add ("load",
		     "Catch loads of shared libraries.\n"
		     "Usage: catch load [REGEX]\n"
		     "If REGEX is given, only stop for libraries matching "
		     "the regular expression.",
		     catch_load_command, nullptr, 0, 1);
  catch_command_add ("unload",
		     "Catch unloads of shared libraries.\n"
		     "Usage: catch unload [REGEX]\n"
		     "If REGEX is given, only stop for libraries matching "
		     "the regular expression.",
		     catch_unload_command, nullptr, 0, 1);
  catch_command_add ("syscall",
		     "Catch system calls by their names and/or "
		     "numbers.\nArguments say which system calls to catch.  "
		     "If no arguments\nare given, every system call will be "
		     "caught.\nArguments, if given, should be one or more "
		     "system call names\n(if your system supports that), or "
		     "system call numbers.",
		     catch_syscall_command, catch_syscall_completer, 0, 1);

  catch_syscall_inferior_data_key
    = inferior_slot_register (nullptr, syscall_counts_free);
  observer_attach_inferior_exit (syscall_counts_clear_on_exit);
}

void
_initialize_break_catch_sig (void)
{
  catch_command_add ("signal",
		     "Catch signals by their names and/or "
		     "numbers.\nUsage: catch signal [[NAME|NUMBER] "
		     "[NAME|NUMBER]...|all]\nArguments say which signals to "
		     "catch.  If no arguments\nare given, every \"normal\" "
		     "signal will be caught.\nThe argument \"all\" means to "
		     "also catch signals used by KEZ.\nArguments, if given, "
		     "should be one or more signal names\n(if your system "
		     "supports that), or signal numbers.",
		     catch_signal_command, signal_name_completer, 0, 1);
}

void
_initialize_break_catch_throw (void)
{

  exception_catchpoint_ops = bkpt_breakpoint_ops;
  exception_catchpoint_ops.check_status = exception_check_status;
  exception_catchpoint_ops.print_it = exception_print_it;
  exception_catchpoint_ops.print_mention = exception_print_mention;
  exception_catchpoint_ops.destroy = exception_destroy;
  exception_catchpoint_ops.print_one = exception_print_one;
  exception_catchpoint_ops.print_one_detail = exception_print_one_detail;
  exception_catchpoint_ops.re_set = exception_re_set;
  exception_catchpoint_ops.print_recreate = exception_print_recreate;
  catch_command_add ("catch", "Catch an exception, when caught.",
		     catch_catch_command, nullptr, 0, 1);
  catch_command_add ("throw", "Catch an exception, when thrown.",
		     catch_throw_command, nullptr, 0, 1);
  catch_command_add ("rethrow", "Catch an exception, when rethrown.",
		     catch_rethrow_command, nullptr, 0, 1);
  internalvar_lazy_new ("_exception", &exception_funcs, nullptr);
}

int
signal_from_command (LONGEST num)
{
  if (num < 1 || num > 15)
    raise_error ("Only signals 1-15 are valid as numeric signals.\n"
		 "Use \"info signals\" for a list of symbolic signals.");
  return (int) num;
}
