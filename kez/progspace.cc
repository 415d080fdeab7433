/* Program spaces and address spaces: their lists, the current program
   space, their data slots and "maint info program-spaces".  */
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

#include <algorithm>
#include <vector>

struct program_space *current_program_space;
struct program_space *program_spaces;

static int last_program_space_num;
static int highest_address_space_num;

static struct registry_data_registry pspace_registry;
static struct registry_data_registry aspace_registry;

static void
pspace_adaptor (registry_data_callback *func, void *container, void *data)
{
  func (container, data);
}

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
address_space_new (void)
{
  struct address_space *aspace
    = (struct address_space *) mem_zalloc_checked (sizeof *aspace);
  aspace->num = ++highest_address_space_num;
  registry_alloc_data (&aspace_registry, &aspace->slots);
  return aspace;
}

struct address_space *
address_space_maybe_new (void)
{
  if (shared_address_space () && program_spaces != nullptr)
    return program_spaces->aspace;
  return address_space_new ();
}

int
address_space_number (struct address_space *aspace)
{
  return aspace->num;
}

void
address_space_free (struct address_space *aspace)
{
  registry_container_free_data (&aspace_registry, pspace_adaptor, aspace,
				&aspace->slots);
  mem_free (aspace);
}

const struct aspace_slot_key *
aspace_slot_register (aspace_slot_ftype *save, aspace_slot_ftype *free_fn)
{
  return (const struct aspace_slot_key *)
    registry_key_register (&aspace_registry,
			   (registry_data_callback *) save,
			   (registry_data_callback *) free_fn);
}

const struct aspace_slot_key *
aspace_slot_register_simple (void)
{
  return aspace_slot_register (nullptr, nullptr);
}

void
aspace_slot_set (struct address_space *aspace,
		 const struct aspace_slot_key *key, void *data)
{
  registry_set_data (&aspace->slots, (const struct registry_data *) key,
		     data);
}

void *
aspace_slot_get (struct address_space *aspace,
		 const struct aspace_slot_key *key)
{
  return registry_data (&aspace->slots, (const struct registry_data *) key);
}

void
aspace_slots_clear (struct address_space *aspace)
{
  registry_clear_data (&aspace_registry, pspace_adaptor, aspace,
		       &aspace->slots);
}

/* ------------------------------------------------------------------ */
/* Program spaces.  */

struct program_space *
program_space_add (struct address_space *aspace)
{
  struct program_space *pspace
    = (struct program_space *) mem_zalloc_checked (sizeof *pspace);
  pspace->num = ++last_program_space_num;
  pspace->aspace = aspace;
  registry_alloc_data (&pspace_registry, &pspace->slots);
  pspace->next = program_spaces;
  program_spaces = pspace;
  return pspace;
}

void
pspace_solib_cache_clear (struct program_space *pspace)
{
  mem_free (pspace->added_solibs);
  pspace->added_solibs = nullptr;
  pspace->added_solibs_count = 0;
  for (int i = 0; i < pspace->deleted_solibs_count; i++)
    mem_free (pspace->deleted_solibs[i]);
  mem_free (pspace->deleted_solibs);
  pspace->deleted_solibs = nullptr;
  pspace->deleted_solibs_count = 0;
}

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
  registry_container_free_data (&pspace_registry, pspace_adaptor, pspace,
				&pspace->slots);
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

int
program_spaces_count (void)
{
  int count = 0;
  for (struct program_space *p = program_spaces; p != nullptr; p = p->next)
    count++;
  return count;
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
  highest_address_space_num = 0;
  if (shared)
    {
      struct address_space *aspace = address_space_new ();
      address_space_free (current_program_space->aspace);
      for (struct program_space *p = program_spaces; p != nullptr;
	   p = p->next)
	p->aspace = aspace;
    }
  else
    {
      /* Program spaces that shared one address space release it once.  */
      std::vector<struct address_space *> old;
      for (struct program_space *p = program_spaces; p != nullptr;
	   p = p->next)
	if (std::find (old.begin (), old.end (), p->aspace) == old.end ())
	  old.push_back (p->aspace);
      for (struct address_space *aspace : old)
	address_space_free (aspace);
      for (struct program_space *p = program_spaces; p != nullptr;
	   p = p->next)
	p->aspace = address_space_new ();
    }
  inferiors_iterate (update_inferior_aspace, nullptr);
}

const struct pspace_slot_key *
pspace_slot_register (pspace_slot_ftype *save, pspace_slot_ftype *free_fn)
{
  return (const struct pspace_slot_key *)
    registry_key_register (&pspace_registry,
			   (registry_data_callback *) save,
			   (registry_data_callback *) free_fn);
}

const struct pspace_slot_key *
pspace_slot_register_simple (void)
{
  return pspace_slot_register (nullptr, nullptr);
}

void
pspace_slot_set (struct program_space *pspace,
		 const struct pspace_slot_key *key, void *data)
{
  registry_set_data (&pspace->slots, (const struct registry_data *) key,
		     data);
}

void *
pspace_slot_get (struct program_space *pspace,
		 const struct pspace_slot_key *key)
{
  return registry_data (&pspace->slots, (const struct registry_data *) key);
}

void
pspace_slots_clear (struct program_space *pspace)
{
  registry_clear_data (&pspace_registry, pspace_adaptor, pspace,
		       &pspace->slots);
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
}
