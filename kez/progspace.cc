/* Program spaces and address spaces: their lists, the current program
   space and their data slots.  */
#include "progspace.h"
#include "utils.h"
#include "registry.h"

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

void
address_space_numbers_reset (void)
{
  highest_address_space_num = 0;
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
  return (const struct aspace_slot_key *) registry_key_register (
    &aspace_registry, (registry_data_callback *) save,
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
  registry_set_data (&aspace->slots, (const struct registry_data *) key, data);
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

int
program_spaces_count (void)
{
  int count = 0;
  for (struct program_space *p = program_spaces; p != nullptr; p = p->next)
    count++;
  return count;
}

const struct pspace_slot_key *
pspace_slot_register (pspace_slot_ftype *save, pspace_slot_ftype *free_fn)
{
  return (const struct pspace_slot_key *) registry_key_register (
    &pspace_registry, (registry_data_callback *) save,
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
  registry_set_data (&pspace->slots, (const struct registry_data *) key, data);
}

void *
pspace_slot_get (struct program_space *pspace,
		 const struct pspace_slot_key *key)
{
  return registry_data (&pspace->slots, (const struct registry_data *) key);
}

void
pspace_slots_free (struct program_space *pspace)
{
  registry_container_free_data (&pspace_registry, pspace_adaptor, pspace,
				&pspace->slots);
}

void
pspace_slots_clear (struct program_space *pspace)
{
  registry_clear_data (&pspace_registry, pspace_adaptor, pspace,
		       &pspace->slots);
}
