/* Program spaces under run control: switching to one with its inferior and
   thread, cloning, pruning and releasing them, the address spaces the
   architecture asks for, and "maint info program-spaces".  */
#include "inferior.h"
#include "utils.h"
#include "ui-out.h"
#include "cleanups.h"
#include "frame.h"
#include "kezarch.h"
#include "objfiles.h"
#include "symfile.h"
#include "target.h"
#include "exec.h"
#include "thread.h"
#include "value.h"
#include "expression.h"
#include "registry.h"
#include "common/thread-identity.h"
#include "cli/cli-decode.h"
#include "breakpoint.h"
#include "solib.h"

#include <algorithm>
#include <vector>

/* Whether the current architecture keeps all program spaces in one
   address space.  */
static int
shared_address_space (void)
{
  struct kezarch *arch = target_kezarch_if_any ();
  return arch != nullptr && kezarch_has_shared_address_space (arch);
}

/* ------------------------------------------------------------------ */
/* Address spaces.  */

struct address_space *
address_space_maybe_new (void)
{
  if (shared_address_space () && program_spaces != nullptr)
    return program_spaces->aspace;
  return address_space_new ();
}

/* ------------------------------------------------------------------ */
/* Program spaces.  */

static void
restore_program_space (void *arg)
{
  set_current_program_space ((struct program_space *) arg);
}

struct cleanup *
cleanup_push_restore_program_space (void)
{
  return cleanup_push (restore_program_space, current_program_space);
}

/* Release PSPACE, which is neither current nor bound to an inferior.  */
static void
release_program_space (struct program_space *pspace)
{
  kez_assert (pspace != current_program_space);
  struct cleanup *old = cleanup_push_restore_program_space ();
  set_current_program_space (pspace);
  program_space_breakpoints_drop (pspace);
  solib_discard_all ();
  exec_close ();
  for (struct objfile *objfile = pspace->objfiles; objfile != nullptr;)
    {
      struct objfile *next = objfile->next;
      free_objfile (objfile);
      objfile = next;
    }
  pspace->objfiles = nullptr;
  if (!shared_address_space ())
    address_space_free (pspace->aspace);
  target_section_table_free (pspace->target_sections);
  pspace->target_sections = nullptr;
  pspace_solib_cache_clear (pspace);
  pspace_slots_free (pspace);
  cleanup_run_to (old);
  mem_free (pspace);
}

void
set_current_program_space (struct program_space *pspace)
{
  if (current_program_space == pspace)
    return;
  kez_assert (pspace != NULL);
  current_program_space = pspace;
  reinit_frame_cache ();
}

struct cleanup *
cleanup_push_restore_space_and_thread (void)
{
  struct cleanup *old = cleanup_push_restore_program_space ();
  cleanup_push_restore_inferior ();
  return old;
}

/* Breakpoints re-set in their own program space, with a thread of its
   inferior selected.  */
static struct cleanup *
breakpoint_space_select (struct program_space *pspace)
{
  struct cleanup *old = cleanup_push_restore_space_and_thread ();
  pspace_switch_with_thread (pspace);
  return old;
}

static int
pspace_bound (struct inferior *inf, void *data)
{
  return inf->pspace == (struct program_space *) data;
}

struct inferior *
find_inferior_for_pspace (struct program_space *pspace)
{
  return inferiors_iterate (pspace_bound, pspace);
}

void
pspace_switch_with_thread (struct program_space *pspace)
{
  struct inferior *inf = find_inferior_for_pspace (pspace);
  if (inf != nullptr && inf->pid != 0)
    {
      struct thread_record *tp = thread_live_of_pid (inf->pid);
      if (tp != nullptr)
	{
	  switch_to_thread (tp->ptid);
	  set_current_inferior (inf);
	  set_current_program_space (pspace);
	  return;
	}
    }
  switch_to_thread (null_ptid);
  set_current_program_space (pspace);
}

void
program_space_clone (struct program_space *dest, struct program_space *src)
{
  struct cleanup *old = cleanup_push_restore_program_space ();
  set_current_program_space (dest);
  if (src->exec_filename != nullptr)
    exec_file_attach (src->exec_filename, 0);
  struct objfile *symfile = symfile_objfile_of (src);
  if (symfile != nullptr)
    main_symbol_file_load (objfile_name (symfile), 0);
  cleanup_run_to (old);
}

void
program_spaces_prune (void)
{
  struct program_space **link = &program_spaces;
  struct program_space *ss = *link;
  while (ss != nullptr)
    {
      if (ss == current_program_space || find_inferior_for_pspace (ss))
	{
	  link = &ss->next;
	  ss = *link;
	  continue;
	}
      *link = ss->next;
      release_program_space (ss);
      ss = *link;
    }
}

static int
update_inferior_aspace (struct inferior *inf, void *)
{
  struct kezarch *arch = target_kezarch_if_any ();
  if (arch != nullptr && kezarch_has_global_solist (arch))
    inf->aspace = address_space_maybe_new ();
  else
    inf->aspace = inf->pspace->aspace;
  return 0;
}

void
address_spaces_update (void)
{
  int shared = shared_address_space ();
  address_space_numbers_reset ();
  if (shared)
    {
      struct address_space *aspace = address_space_new ();
      address_space_free (current_program_space->aspace);
      for (struct program_space *p = program_spaces; p != nullptr; p = p->next)
	p->aspace = aspace;
    }
  else
    {
      /* Program spaces that shared one address space release it once.  */
      std::vector<struct address_space *> old;
      for (struct program_space *p = program_spaces; p != nullptr; p = p->next)
	if (std::find (old.begin (), old.end (), p->aspace) == old.end ())
	  old.push_back (p->aspace);
      for (struct address_space *aspace : old)
	address_space_free (aspace);
      for (struct program_space *p = program_spaces; p != nullptr; p = p->next)
	p->aspace = address_space_new ();
    }
  inferiors_iterate (update_inferior_aspace, nullptr);
}

/* ------------------------------------------------------------------ */
/* "maint info program-spaces".  */

struct bound_inferiors_state
{
  struct program_space *pspace;
  int printed;
};

static int
print_bound_inferior (struct inferior *inf, void *data)
{
  struct bound_inferiors_state *state = (struct bound_inferiors_state *) data;
  if (inf->pspace != state->pspace)
    return 0;
  const char *text = target_pid_to_str (inf->pid);
  if (state->printed == 0)
    stdout_printf_paged ("\n\tBound inferiors: ID %d (%s)", inf->num, text);
  else
    stdout_printf_paged (", ID %d (%s)", inf->num, text);
  state->printed++;
  return 0;
}

static void
print_program_space (struct ui_out *uiout, int requested)
{
  int count = 0;
  for (struct program_space *p = program_spaces; p != nullptr; p = p->next)
    if (requested == -1 || requested == p->num)
      count++;
  kez_assert_as (count != 0, __func__, "count > 0");

  struct cleanup *old = out_table_begin_scoped (uiout, 3, count, "pspaces");
  out_table_header (uiout, 1, OUT_ALIGN_LEFT, "current", "");
  out_table_header (uiout, 4, OUT_ALIGN_LEFT, "id", "Id");
  out_table_header (uiout, 17, OUT_ALIGN_LEFT, "exec", "Executable");
  out_table_body (uiout);

  for (struct program_space *p = program_spaces; p != nullptr; p = p->next)
    {
      if (requested != -1 && requested != p->num)
	continue;
      struct cleanup *row = out_tuple_begin_scoped (uiout, nullptr);
      if (p == current_program_space)
	out_field_string (uiout, "current", "*");
      else
	out_field_skip (uiout, "current");
      out_field_int (uiout, "id", p->num);
      if (p->exec_filename != nullptr)
	out_field_string (uiout, "exec", p->exec_filename);
      else
	out_field_skip (uiout, "exec");
      struct bound_inferiors_state state = { p, 0 };
      inferiors_iterate (print_bound_inferior, &state);
      out_text (uiout, "\n");
      cleanup_run_to (row);
    }
  cleanup_run_to (old);
}

static int
valid_program_space_id (int num)
{
  for (struct program_space *p = program_spaces; p != nullptr; p = p->next)
    if (p->num == num)
      return 1;
  return 0;
}

static void
maintenance_info_program_spaces_command (char *args, int)
{
  int requested = -1;
  if (args != nullptr && *args != '\0')
    {
      requested = (int) eval_string_to_long (args);
      if (!valid_program_space_id (requested))
	raise_error ("program space ID %d not known.", requested);
    }
  program_spaces_prune ();
  print_program_space (current_uiout, requested);
}

void
program_space_init (void)
{
  install_cmd ("program-spaces", COMMAND_MAINTENANCE,
	       maintenance_info_program_spaces_command,
	       "Info about currently known program spaces.",
	       &maintenance_info_commands);
  current_program_space = program_space_add (address_space_new ());
  breakpoint_space_select_hook = breakpoint_space_select;
}
